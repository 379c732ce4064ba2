# Compiles option_table_check.cpp three ways: whole (it must compile), with a
# row missing and with a tooltip missing (each must fail, saying why).
#   cmake -DCXX=... -DSOURCE=... -DINCLUDE=... -P option_table_check.cmake
function(try_compile_check define expect_ok expected_text)
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only ${define} -I${INCLUDE} ${SOURCE}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect_ok AND NOT result EQUAL 0)
    message(FATAL_ERROR "the whole table does not compile:\n${out}")
  endif()
  if(NOT expect_ok)
    if(result EQUAL 0)
      message(FATAL_ERROR "a table with ${define} compiles")
    endif()
    string(FIND "${out}" "${expected_text}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "a table with ${define} fails for another reason:\n${out}")
    endif()
  endif()
endfunction()

try_compile_check("-DT7366_WHOLE_TABLE" TRUE "")
try_compile_check("-DT7366_ROW_MISSING" FALSE "one row per control")
try_compile_check("-DT7366_EMPTY_TOOLTIP" FALSE "EveryOptionNeedsAKeyCaptionAndTooltip")
