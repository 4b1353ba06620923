# cmake -DDIR=<folder> -DMODE=clear|check -P SanitizerReports.cmake
# clear: empties the folder the sanitizers write their reports to.
# check: prints every report there and fails when there is any.
if(MODE STREQUAL "clear")
  file(REMOVE_RECURSE ${DIR})
  file(MAKE_DIRECTORY ${DIR})
  return()
endif()
file(GLOB _reports ${DIR}/*)
if(NOT _reports)
  message(STATUS "No sanitizer reports.")
  return()
endif()
foreach(_r IN LISTS _reports)
  file(READ ${_r} _text)
  message("==== ${_r}\n${_text}")
endforeach()
list(LENGTH _reports _n)
message(FATAL_ERROR "${_n} sanitizer report(s) in ${DIR}")
