# Strips the DLLs in FOLDER (the Qt and MinGW runtime DLLs come with their symbols, which the
# packages do not need): cmake -DSTRIP=strip -DFOLDER=folder -P strip-dlls.cmake
file(GLOB_RECURSE dlls ${FOLDER}/*.dll)
foreach(dll IN LISTS dlls)
    execute_process(COMMAND ${STRIP} --strip-unneeded ${dll} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "cannot strip ${dll}")
    endif()
endforeach()
