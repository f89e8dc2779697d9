# The programs a squad hands out are the same bytes from every build of one commit, wherever its
# trees lie, so that a squad can publish one hash: no source or build directory gets into an
# optimised program, and the Windows program carries no link time (its header's time stamp stays
# zero, and with it the checksum). The archives' times come from the commit (scripts/release.sh).
set(quelvara_optimised $<CONFIG:Release,MinSizeRel>)
add_compile_options(
    $<${quelvara_optimised}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>
    $<${quelvara_optimised}:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>)
if(WIN32)
    add_link_options(LINKER:--no-insert-timestamp)
endif()
