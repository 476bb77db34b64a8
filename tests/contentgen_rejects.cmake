# Runs the content generator on a content file, an English names file and a previous revision's
# list of which one is faulty:
# it must fail, name the file, the line and the fault, and write no source (so that the build
# cannot go on with a partial table).
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${GENERATOR}" "${INPUT}" "${ENGLISH}" "${PREVIOUS}" "${OUTPUT}" RESULT_VARIABLE result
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
