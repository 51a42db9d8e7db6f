# Renders the whole set into FRESH and compares it, file by file, with the set in BUILT.
file(REMOVE_RECURSE "${FRESH}")
execute_process(
    COMMAND "${GENERATOR}" --deck "${DECK}" --art "${ART}" --fonts "${FONTS}" --out "${FRESH}"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${status}")
endif()

file(GLOB_RECURSE built RELATIVE "${BUILT}" "${BUILT}/*")
file(GLOB_RECURSE fresh RELATIVE "${FRESH}" "${FRESH}/*")
list(SORT built)
list(SORT fresh)
if(NOT built STREQUAL fresh)
    message(FATAL_ERROR "the files differ:\n  built: ${built}\n  fresh: ${fresh}")
endif()
list(LENGTH built count)
if(count LESS 100)
    message(FATAL_ERROR "only ${count} files in ${BUILT}")
endif()
foreach(file IN LISTS built)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${BUILT}/${file}" "${FRESH}/${file}"
                    RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "${file} came out different the second time")
    endif()
endforeach()
message(STATUS "${count} files rendered twice, byte for byte the same")
file(REMOVE_RECURSE "${FRESH}")
