# Speed of the main window: row selection and the model and system walks.
add_executable(bench_editor ${CMAKE_CURRENT_LIST_DIR}/bench_editor.cpp)
target_link_libraries(bench_editor PRIVATE t7366_editor benchmark::benchmark)
# Peak memory of loading a test set over the shapes a file can take.
add_executable(bench_load_memory ${CMAKE_CURRENT_LIST_DIR}/bench_load_memory.cpp)
target_link_libraries(bench_load_memory PRIVATE t7366_editor benchmark::benchmark)
# Undo and redo at 100,000 steps: time of one, memory of a history of 100.
add_executable(bench_undo ${CMAKE_CURRENT_LIST_DIR}/bench_undo.cpp)
target_link_libraries(bench_undo PRIVATE t7366_editor benchmark::benchmark)
