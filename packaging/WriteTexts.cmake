# Writes the built-in text table as a language file: cmake -DCLI=... -DOUT=... -P WriteTexts.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${CLI} texts
  OUTPUT_FILE ${OUT}.part RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT}.part)
  message(FATAL_ERROR "${CLI} texts failed: ${rc}")
endif()
file(RENAME ${OUT}.part ${OUT})
