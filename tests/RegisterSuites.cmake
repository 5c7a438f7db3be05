# Run at build time, after the test program links: registers one ctest test
# per GoogleTest suite of the program (not one per case), each writing its
# cases' results to <XML_DIR>/<suite>.xml, so the cases are still counted one
# by one. Used where starting the program costs more than most of its cases
# (the sanitizer build).
#   cmake -D PROGRAM=... -D OUT=... -D XML_DIR=... -D LABEL=... -D PREFIX=...
#         -D TIMEOUT=... -P RegisterSuites.cmake
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}): ${errors}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suites 0)
foreach(line IN LISTS lines)
  # A suite is a line at the margin ending in a dot (a parameterised or typed
  # suite may carry a comment after it); its cases are indented.
  if(line MATCHES "^([A-Za-z_0-9/]+)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    string(REPLACE "/" "_" file "${suite}")
    string(APPEND script
      "add_test([=[${PREFIX}${suite}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${suite}.*]=]"
      " [=[--gtest_output=xml:${XML_DIR}/${file}.xml]=])\n"
      "set_tests_properties([=[${PREFIX}${suite}]=] PROPERTIES LABELS ${LABEL} TIMEOUT ${TIMEOUT}"
      " ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
    math(EXPR suites "${suites} + 1")
  endif()
endforeach()
if(suites EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} lists no test suite")
endif()
file(WRITE ${OUT} "${script}")
