# cmake -DGENERATOR=... -DTABLE=... -DCOMMITTED=... -DOUTPUT=... -P CheckGenerated.cmake
# Regenerates the centre table source and fails unless it equals the committed file.
execute_process(COMMAND ${GENERATOR} ${TABLE} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the generator failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${COMMITTED} is not what the generator writes from ${TABLE}; "
                        "regenerate it: tessarin-refver21-centres ${TABLE} ${COMMITTED}")
endif()
