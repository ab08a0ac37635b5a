# What an installation holds besides the programs: the desktop entry, the icon (drawn once as
# SVG, rendered to PNG at build time), the AppStream file, the shipped language files, the
# manual pages and the Debian package. Included by the top-level CMakeLists.txt.
#
# The configurator tells an installed tree by its share/cfr4810 folder beside bin/, so the
# folders are fixed here rather than taken from GNUInstallDirs. The stand-in updater is never
# installed: it exists for the tests.
set(pkg ${PROJECT_SOURCE_DIR}/packaging)
set(gen ${PROJECT_BINARY_DIR}/packaging)
set(appId com.tavexo.CFR4810)

# The icon: the SVG as drawn, and 48 and 256 pixel PNGs rendered from it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED) # Debian package librsvg2-bin
set(iconPngs "")
foreach(size 48 256)
  set(png ${gen}/icons/${size}x${size}/${appId}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${pkg}/${appId}.svg
    DEPENDS ${pkg}/${appId}.svg VERBATIM)
  set_source_files_properties(${png} PROPERTIES QT_RESOURCE_ALIAS cfr4810-${size}.png)
  list(APPEND iconPngs ${png})
endforeach()
# The program's own window icon, from the same PNGs.
qt_add_resources(cfr4810 cfr4810_icons PREFIX /icons FILES ${iconPngs})

# The shipped languages: the files of lang/ (translations, English.lng, flag pictures). The
# build puts them into shipped/LANGUAGE of the build folder, where a portable configurator
# finds them (it copies the ones missing into its LANGUAGE folder at start); installed they go
# to share/cfr4810/LANGUAGE. English.lng is the built-in table as `cfr4810-cli texts` writes
# it; the target english_lng writes it again into lang/ after the built-in texts change (a
# test fails while it is stale).
file(GLOB shippedLanguages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/lang/*.lng ${PROJECT_SOURCE_DIR}/lang/*.bmp)
set(stagedLanguages "")
foreach(src ${shippedLanguages})
  get_filename_component(name ${src} NAME)
  set(staged ${PROJECT_BINARY_DIR}/shipped/LANGUAGE/${name})
  add_custom_command(OUTPUT ${staged}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${staged}
    DEPENDS ${src} VERBATIM)
  list(APPEND stagedLanguages ${staged})
endforeach()
add_custom_target(english_lng
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:cfr4810-cli> -DOUT=${PROJECT_SOURCE_DIR}/lang/English.lng
    -P ${pkg}/WriteTexts.cmake
  DEPENDS cfr4810-cli VERBATIM)

# Manual pages and the package's change log, compressed as Debian wants them.
set(CPACK_PACKAGE_CONTACT "Tavexo <support@tavexo.com>")
# Dated by the release, not by the build, so that the change log never changes by itself.
execute_process(COMMAND date -u -d "${CFR4810_RELEASE_DATE}" "+%a, %d %b %Y 00:00:00 +0000"
  OUTPUT_VARIABLE CFR4810_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${pkg}/changelog.in ${gen}/changelog @ONLY)
set(gzipped "")
foreach(src ${pkg}/cfr4810.1 ${pkg}/cfr4810-cli.1 ${gen}/changelog)
  get_filename_component(name ${src} NAME)
  add_custom_command(OUTPUT ${gen}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -DIN=${src} -DOUT=${gen}/${name}.gz -P ${pkg}/Gzip.cmake
    DEPENDS ${src} ${pkg}/Gzip.cmake VERBATIM)
  list(APPEND gzipped ${gen}/${name}.gz)
endforeach()

configure_file(${pkg}/${appId}.metainfo.xml.in ${gen}/${appId}.metainfo.xml @ONLY)

add_custom_target(packaging_files ALL DEPENDS ${stagedLanguages} ${gzipped})

install(TARGETS cfr4810 cfr4810-cli RUNTIME DESTINATION bin)
install(FILES ${pkg}/${appId}.desktop DESTINATION share/applications)
install(FILES ${pkg}/${appId}.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 48 256)
  install(FILES ${gen}/icons/${size}x${size}/${appId}.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${gen}/${appId}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${shippedLanguages} DESTINATION share/cfr4810/LANGUAGE)
install(FILES ${gen}/cfr4810.1.gz ${gen}/cfr4810-cli.1.gz DESTINATION share/man/man1)
install(FILES ${pkg}/copyright ${gen}/changelog.gz DESTINATION share/doc/cfr4810)

# The Debian package: cpack -G DEB in the build folder makes cfr4810_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cfr4810)
set(CPACK_PACKAGE_VENDOR Tavexo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for the CFR4810 EtherNet/IP to LoRaWAN converter")
# The long description, under the summary line; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The CFR4810 joins an EtherNet/IP slave interface to a LoRaWAN radio
end-device. The configurator creates and opens named configurations, edits
the LoRaWAN and EtherNet/IP parameters and the uplink and downlink rules,
compiles the device images and hands them to the external updater.

The command-line companion cfr4810-cli checks, compiles, dumps and compares
configurations and device images, and provisions whole sites from a
template and a list of units.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.tavexo.com/)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies from the libraries the programs link, plus Qt's platform plugins, without which
# no window opens.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
