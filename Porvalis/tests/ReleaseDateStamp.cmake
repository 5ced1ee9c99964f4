# Stamps INPUT into OUTPUT with STAMP, the build's stamping step, and checks that the Info.plist
# names SOURCE_DATE_EPOCH's day (1700000000: 2023-11-14) as its release day.
execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT=${INPUT} -DOUTPUT=${OUTPUT} -P ${STAMP} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "stamping ${INPUT} failed: ${failed}")
endif()
file(READ ${OUTPUT} plist)
if(NOT plist MATCHES "<key>KSReleaseDate</key>[ \t\r\n]*<string>2023-11-14</string>")
  message(FATAL_ERROR "${OUTPUT} names no release day 2023-11-14:\n${plist}")
endif()
