# Runs the content generator on a content file and an English names file of which one is faulty:
# it must fail, name the file, the line and the fault, and write no source (so that the build
# cannot go on with a partial table).
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${INPUT}" "${ENGLISH}" "${OUTPUT}" RESULT_VARIABLE result
                ERROR_VARIABLE message)
if(result EQUAL 0)
    message(FATAL_ERROR "the generator accepted ${INPUT}")
endif()
if(NOT message MATCHES "${EXPECTED}")
    message(FATAL_ERROR "unexpected message: ${message}")
endif()
if(EXISTS "${OUTPUT}")
    message(FATAL_ERROR "the generator wrote ${OUTPUT}")
endif()
