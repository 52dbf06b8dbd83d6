# Writes a ctest file with one entry per test that the filter lists, each
# run in a process of its own through a launcher (an X server of its own):
# named PREFIX followed by the test's parameter, the part after its last '/'.
#   cmake -D EXECUTABLE=... -D FILTER=... -D PREFIX=... -D "LAUNCHER=a;b" -D OUT=... -P launched-tests.cmake
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests "--gtest_filter=${FILTER}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} did not list its tests (${status})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(script "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)")
    set(test "${CMAKE_MATCH_1}")
    string(REGEX REPLACE ".*/" "" name "${test}")
    string(APPEND script "add_test([==[${PREFIX}${name}]==]")
    foreach(word IN LISTS LAUNCHER)
      string(APPEND script " [==[${word}]==]")
    endforeach()
    string(APPEND script " [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}${test}]==])\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${script}")
