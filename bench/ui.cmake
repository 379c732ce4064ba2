# Speed of the Qt main window over a large test set: opening, selecting a
# row, typing into the step name and scrolling a page.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(bench_ui ${CMAKE_CURRENT_LIST_DIR}/bench_ui.cpp)
target_link_libraries(bench_ui PRIVATE t7366_ui_main Qt6::Test benchmark::benchmark)
target_compile_definitions(bench_ui PRIVATE EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
