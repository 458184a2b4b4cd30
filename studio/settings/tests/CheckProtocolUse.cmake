# Fails when a settings or machine source writes start-up values, modes or macro lines itself instead
# of going through the settings protocol.
file(GLOB_RECURSE sources ${ROOT}/studio/settings/*.cpp ${ROOT}/studio/settings/*.h
     ${ROOT}/studio/machine/*.cpp ${ROOT}/studio/machine/*.h)
set(offenders "")
foreach(source ${sources})
  if(source MATCHES "/protocol/" OR source MATCHES "/tests/")
    continue()
  endif()
  file(STRINGS ${source} hits REGEX "ZelAPI_POST_(SetInit|AdMode|MacAddStat)[ \t]*\\(")
  if(hits)
    list(APPEND offenders ${source})
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "outside the settings protocol: ${offenders}")
endif()
message(STATUS "1 passed, 0 failed")
