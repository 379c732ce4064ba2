# The serial transfer's overhead over a pseudo terminal.
add_executable(bench_download ${CMAKE_CURRENT_LIST_DIR}/bench_download.cpp)
target_link_libraries(bench_download PRIVATE t7366_serial_qt benchmark::benchmark util)
