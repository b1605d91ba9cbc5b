# Installing and packaging: the installed tree and the .deb hold the program
# with its pages and start from there; the desktop files validate; lintian
# finds nothing wrong with the package; the Windows resource script compiles.
if(NOT TARGET tagwise OR NOT TARGET tagwise_icon)
  return()
endif()

set(_packaging_scripts "${CMAKE_CURRENT_SOURCE_DIR}/packaging")
set(_packaging_work "${CMAKE_CURRENT_BINARY_DIR}/packaging")
set(_prefix "${_packaging_work}/prefix")
set(_deb_dir "${_packaging_work}/deb")

find_package(X11 REQUIRED)
add_executable(installed_program_test installed_program_test.cpp)
target_link_libraries(installed_program_test PRIVATE GTest::gtest_main X11::X11)

# Both fixtures run the project's install rules; one at a time, since both
# write the build folder's install manifest.
add_test(NAME packaging_install
         COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${PROJECT_BINARY_DIR}" "-DPREFIX=${_prefix}"
                 -P "${_packaging_scripts}/install.cmake")
add_test(NAME packaging_deb_build
         COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${PROJECT_BINARY_DIR}" "-DOUT=${_deb_dir}"
                 -P "${_packaging_scripts}/build_deb.cmake")
set_tests_properties(packaging_install PROPERTIES FIXTURES_SETUP tagwise_installed
                     RESOURCE_LOCK tagwise_install_rules)
set_tests_properties(packaging_deb_build PROPERTIES FIXTURES_SETUP tagwise_deb
                     RESOURCE_LOCK tagwise_install_rules TIMEOUT 180)

add_test(NAME packaging_installed_tree
         COMMAND "${CMAKE_COMMAND}" "-DROOT=${_prefix}" "-DPAGES_DIR=${PROJECT_SOURCE_DIR}/pages"
                 -P "${_packaging_scripts}/check_tree.cmake")
add_test(NAME packaging_desktop_file
         COMMAND desktop-file-validate "${_prefix}/share/applications/example.tagwise.Tagwise.desktop")
add_test(NAME packaging_metainfo
         COMMAND "${CMAKE_COMMAND}" "-DFILE=${_prefix}/share/metainfo/example.tagwise.Tagwise.metainfo.xml"
                 "-DHOMEPAGE=${TAGWISE_WEBSITE_URL}" "-DVERSION=${PROJECT_VERSION}"
                 "-DDATE=${TAGWISE_RELEASE_DATE}" -P "${_packaging_scripts}/check_metainfo.cmake")
add_test(NAME packaging_installed_runs
         COMMAND "${TAGWISE_WITH_DISPLAY}" "$<TARGET_FILE:installed_program_test>")
set_tests_properties(packaging_installed_runs PROPERTIES
                     ENVIRONMENT "TAGWISE_LAUNCHER_DIR=${_prefix}/bin")
set_tests_properties(packaging_installed_tree packaging_desktop_file packaging_metainfo
                     packaging_installed_runs PROPERTIES FIXTURES_REQUIRED tagwise_installed)

add_test(NAME packaging_deb_control
         COMMAND "${CMAKE_COMMAND}" "-DDEB=${_deb_dir}/tagwise.deb" -P "${_packaging_scripts}/check_deb.cmake")
add_test(NAME packaging_deb_tree
         COMMAND "${CMAKE_COMMAND}" "-DROOT=${_deb_dir}/root/usr" "-DPAGES_DIR=${PROJECT_SOURCE_DIR}/pages"
                 -P "${_packaging_scripts}/check_tree.cmake")
add_test(NAME packaging_deb_runs
         COMMAND "${TAGWISE_WITH_DISPLAY}" "$<TARGET_FILE:installed_program_test>")
set_tests_properties(packaging_deb_runs PROPERTIES
                     ENVIRONMENT "TAGWISE_LAUNCHER_DIR=${_deb_dir}/root/usr/bin")
set_tests_properties(packaging_deb_control packaging_deb_tree packaging_deb_runs
                     PROPERTIES FIXTURES_REQUIRED tagwise_deb)

# A probe metainfo for another website, one with characters XML escapes: the
# homepage follows the setting, byte for byte.
include("${PROJECT_SOURCE_DIR}/packaging/metainfo.cmake")
set(_probe_homepage "https://learn.example.org/tagwise/?lang=en&level=1&quote='\"'")
tagwise_write_metainfo("${_packaging_work}/probe.metainfo.xml" "${_probe_homepage}")
add_test(NAME packaging_metainfo_follows_website
         COMMAND "${CMAKE_COMMAND}" "-DFILE=${_packaging_work}/probe.metainfo.xml"
                 "-DHOMEPAGE=${_probe_homepage}" "-DVERSION=${PROJECT_VERSION}"
                 "-DDATE=${TAGWISE_RELEASE_DATE}" -P "${_packaging_scripts}/check_metainfo.cmake")

# Debian's own checks of the package, default profile: nothing to report
# above the informational level.
find_program(TAGWISE_LINTIAN lintian REQUIRED)
add_test(NAME packaging_deb_lintian
         COMMAND "${TAGWISE_LINTIAN}" --fail-on error,warning --tag-display-limit 0
                 "${_deb_dir}/tagwise.deb")
set_tests_properties(packaging_deb_lintian PROPERTIES FIXTURES_REQUIRED tagwise_deb TIMEOUT 180)

find_program(TAGWISE_WINDRES x86_64-w64-mingw32-windres REQUIRED)
add_test(NAME packaging_windows_resource
         COMMAND "${CMAKE_COMMAND}" "-DWINDRES=${TAGWISE_WINDRES}"
                 "-DRC=${PROJECT_SOURCE_DIR}/packaging/windows/tagwise.rc"
                 "-DICON=${PROJECT_SOURCE_DIR}/art/images/app_icon.ico"
                 "-DMANIFEST=${PROJECT_SOURCE_DIR}/packaging/windows/tagwise.manifest"
                 "-DOUT=${_packaging_work}/windows_resource"
                 -P "${_packaging_scripts}/check_windows_resource.cmake")

set_tests_properties(packaging_install packaging_deb_build packaging_installed_tree
                     packaging_desktop_file packaging_metainfo packaging_installed_runs
                     packaging_deb_control packaging_deb_tree packaging_deb_runs
                     packaging_metainfo_follows_website packaging_deb_lintian
                     packaging_windows_resource PROPERTIES LABELS packaging)
set_tests_properties(packaging_installed_runs packaging_deb_runs PROPERTIES
                     LABELS "packaging;gui" TIMEOUT 120)
