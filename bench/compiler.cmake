# Compile speed of generated test sets against the time to load them.
add_executable(bench_compiler bench_compiler.cpp ${PROJECT_SOURCE_DIR}/tests/support/record_host.cpp)
target_include_directories(bench_compiler PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench_compiler PRIVATE t7366_editor t7366_compiler t7366_model benchmark::benchmark)
