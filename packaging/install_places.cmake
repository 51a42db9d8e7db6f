# Run by cmake --install (and by cpack) before anything is installed: where the programs go, and
# whether the prefix is the user's own. Installing into a staging folder (DESTDIR, as cpack does)
# is never the user's own: the package's triggers refresh the system's databases.
set(lumo_user_prefix FALSE)
if("$ENV{DESTDIR}" STREQUAL "" AND NOT "$ENV{HOME}" STREQUAL "" AND NOT "$ENV{HOME}" STREQUAL "/")
    set(lumo_home "$ENV{HOME}")
    cmake_path(IS_PREFIX lumo_home "${CMAKE_INSTALL_PREFIX}" NORMALIZE lumo_user_prefix)
endif()
if(lumo_user_prefix)
    set(lumo_program_dir bin)
else()
    set(lumo_program_dir games)
endif()
