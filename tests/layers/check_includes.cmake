# Every #include of a folder's sources and headers names only that folder or one of the folders
# its library is built to see. The build already refuses a wrong include in a source file; this
# catches one in a header that no file of its own library includes, and a path that climbs out
# with "..".
#
# cmake -DSOURCE_DIR=<tree> -DFOLDERS_FILE=<folders.cmake> -P check_includes.cmake
# FOLDERS_FILE sets lumo_folders (the checked folders) and, for each, lumo_dirs_<folder>: the
# include directories its library is built with. Those made for a folder (folders/ui_dialogs for
# ui/dialogs, see lumo_folder_includes) say which folders it sees.
cmake_minimum_required(VERSION 3.24)
include(${FOLDERS_FILE})
foreach(folder ${lumo_folders})
    set(lumo_sees_${folder})
    foreach(dir ${lumo_dirs_${folder}})
        if(dir MATCHES "/folders/([^/]+)$")
            string(REPLACE "_" "/" seen ${CMAKE_MATCH_1})
            list(APPEND lumo_sees_${folder} ${seen})
        endif()
    endforeach()
endforeach()

# The tree's own folders: an include that starts with one of them is one of ours.
file(GLOB entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(tops)
foreach(entry ${entries})
    if(IS_DIRECTORY ${SOURCE_DIR}/${entry} AND NOT entry MATCHES "^\\.")
        list(APPEND tops ${entry})
    endif()
endforeach()

# The folder a file belongs to is the longest checked folder its path starts with.
function(owner_of path result)
    set(best "")
    foreach(folder ${lumo_folders})
        string(LENGTH "${folder}" length)
        string(LENGTH "${best}" best_length)
        if(path MATCHES "^${folder}/" AND length GREATER best_length)
            set(best ${folder})
        endif()
    endforeach()
    set(${result} "${best}" PARENT_SCOPE)
endfunction()

set(faults 0)
set(checked 0)
foreach(folder ${lumo_folders})
    if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
        message("no folder ${folder} in ${SOURCE_DIR}")
        math(EXPR faults "${faults} + 1")
        continue()
    endif()
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
         ${SOURCE_DIR}/${folder}/*.cpp)
    list(SORT files)
    foreach(file ${files})
        owner_of(${file} owner)
        if(NOT owner STREQUAL folder)
            continue()
        endif()
        math(EXPR checked "${checked} + 1")
        file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" path
                   "${line}")
            if(path MATCHES "(^|/)\\.\\.(/|$)")
                message("${file}: #include \"${path}\" climbs out of its folder")
                math(EXPR faults "${faults} + 1")
                continue()
            endif()
            string(REGEX MATCH "^[^/]+" top "${path}")
            if(path STREQUAL top OR NOT top IN_LIST tops)
                continue()  # beside the file, or not one of ours (the system's, Qt's)
            endif()
            set(seen FALSE)
            foreach(visible ${lumo_sees_${folder}})
                if(path MATCHES "^${visible}/")
                    set(seen TRUE)
                endif()
            endforeach()
            if(NOT seen)
                string(REPLACE ";" ", " allowed "${lumo_sees_${folder}}")
                message("${file}: #include \"${path}\", but ${folder}/ may include "
                                   "only from ${allowed}")
                math(EXPR faults "${faults} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults GREATER 0)
    message(FATAL_ERROR "${faults} wrong includes")
endif()
message(STATUS "includes of ${checked} files follow the folders' floors")
