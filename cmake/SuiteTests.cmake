# Read by ctest (TEST_INCLUDE_FILES): registers one test per GoogleTest suite
# of VELTRANO_SUITE_EXE, each running all of its suite's cases in one process.
# The list is kept in VELTRANO_SUITE_CACHE until the program is rebuilt. Test
# names are VELTRANO_SUITE_PREFIX and the suite's name, as a slow or gl
# program may hold a suite of the same name as the plain one.
# Sets <VELTRANO_SUITE_LIST> to the test names, for the properties script.
if(NOT EXISTS "${VELTRANO_SUITE_EXE}")
  add_test("${VELTRANO_SUITE_LIST}_NOT_BUILT" "${VELTRANO_SUITE_LIST}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${VELTRANO_SUITE_CACHE}" OR NOT "${VELTRANO_SUITE_CACHE}" IS_NEWER_THAN "${VELTRANO_SUITE_EXE}")
  execute_process(COMMAND "${VELTRANO_SUITE_EXE}" --gtest_list_tests
                  WORKING_DIRECTORY "${VELTRANO_SUITE_DIR}"
                  OUTPUT_VARIABLE _listing RESULT_VARIABLE _result TIMEOUT 60)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${VELTRANO_SUITE_EXE} --gtest_list_tests failed (${_result}):\n${_listing}")
  endif()
  # Suite lines start in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ...").
  string(REPLACE ";" "\\;" _listing "${_listing}")
  string(REPLACE "\n" ";" _lines "${_listing}")
  set(_suites "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ #][^ ]*)\\.(  #.*)?$")
      list(APPEND _suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${VELTRANO_SUITE_CACHE}" "set(_suites \"${_suites}\")\n")
endif()
include("${VELTRANO_SUITE_CACHE}")
set(${VELTRANO_SUITE_LIST} "")
foreach(_suite IN LISTS _suites)
  set(_name "${VELTRANO_SUITE_PREFIX}${_suite}")
  add_test("${_name}" "${VELTRANO_SUITE_EXE}" "--gtest_filter=${_suite}.*" --gtest_also_run_disabled_tests)
  # A suite runs many cases: its bound is that of many cases.
  set_tests_properties("${_name}" PROPERTIES WORKING_DIRECTORY "${VELTRANO_SUITE_DIR}" TIMEOUT 1800)
  list(APPEND ${VELTRANO_SUITE_LIST} "${_name}")
endforeach()
