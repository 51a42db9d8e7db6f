# Run by cmake --install after everything is installed. A system's package manager refreshes
# the desktop's databases by its triggers; in a prefix of the user's own (~/.local) nobody does,
# and the saved games' file type stays unknown until the MIME database is built again.
if(NOT lumo_user_prefix)
    return()
endif()
set(share "${CMAKE_INSTALL_PREFIX}/share")
foreach(step
        "update-mime-database|${share}/mime"
        "update-desktop-database|-q|${share}/applications"
        "gtk-update-icon-cache|-q|-t|-f|${share}/icons/hicolor")
    string(REPLACE "|" ";" command "${step}")
    list(GET command 0 program)
    find_program(lumo_refresh_${program} ${program})
    if(lumo_refresh_${program})
        list(POP_FRONT command)
        list(JOIN command " " arguments)
        message(STATUS "Refreshing: ${program} ${arguments}")
        execute_process(COMMAND "${lumo_refresh_${program}}" ${command} RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(WARNING "${program} failed (${result}); the desktop may not know the game's "
                            "files until it is run again")
        endif()
    else()
        message(STATUS "Not found, not refreshed: ${program}")
    endif()
endforeach()
