# A squad's release, made with CPack from an installed tree (scripts/release.sh makes both):
#   Windows: quelvara-addons-VERSION-windows-x64.zip, the program file alone at the top, ready
#            to drop into a pack beside its folders;
#   Linux:   quelvara-addons-VERSION-linux-x86_64.tar.gz, the program alone likewise (it needs
#            Qt 6 on the player's machine).
# The desktop entry and its icon are for packagers and stay out.
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "[QuELvarA]")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x64)
else()
    set(CPACK_GENERATOR TGZ)
    set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
