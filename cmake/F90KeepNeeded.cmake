# The link feature F90_KEEP_NEEDED: a library linked through it stays NEEDED
# by the program even when the program calls nothing in it, and the linker's
# --as-needed setting is left as it was for everything after it.
#   target_link_libraries(app PRIVATE "$<LINK_LIBRARY:F90_KEEP_NEEDED,lib>")
# The package's targets use it; CMake reads these variables in the directory
# of the program being linked (the one that called find_package, and those
# below it).
set(CMAKE_LINK_LIBRARY_USING_F90_KEEP_NEEDED
    "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_F90_KEEP_NEEDED_SUPPORTED TRUE)
