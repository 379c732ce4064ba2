# Runs the example generators into a scratch folder and compares what they
# write with the files in examples/, byte for byte.
# -DMAKE_SETTINGS= -DMAKE_EXAMPLES= -DEXAMPLES_DIR= -DWORK_DIR=
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
foreach(generator IN ITEMS "${MAKE_SETTINGS}" "${MAKE_EXAMPLES}")
  execute_process(COMMAND "${generator}" "${WORK_DIR}" RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "${generator} failed")
  endif()
endforeach()
file(GLOB written RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(LENGTH written count)
if(count EQUAL 0)
  message(FATAL_ERROR "the generators wrote nothing")
endif()
foreach(name IN LISTS written)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${EXAMPLES_DIR}/${name}"
                          "${WORK_DIR}/${name}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "examples/${name} is not what its generator writes; run "
                        "cmake --build build --target make-settings make-examples")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
