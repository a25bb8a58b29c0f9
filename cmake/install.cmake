# Installing on Linux: the program in games/ (Debian keeps games in
# /usr/games), its data folder in share/quobble/data/ (the program looks there,
# from its own folder, when there is no data folder beside it), the desktop
# entry, the icons in the hicolor sizes, the AppStream metainfo, the manual
# page, the copyright file and the changelog. CPack turns the same into a .deb;
# scripts/package.sh builds what it needs and makes it.
include(GNUInstallDirs)

set(QUOBBLE_INSTALL_GAMESDIR games CACHE STRING "Where the program is installed, under the prefix")
set(QUOBBLE_CONTACT "The Quobble developers <team@quobble.org>")
set(QUOBBLE_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package)

# The copyright file in Debian's machine-readable format: the licence texts of
# LICENSES/ folded into it, one space in front of every line and a "." for
# every empty one.
function(quobble_copyright_text variable file first_line)
  file(READ ${file} text)
  string(FIND "${text}" "${first_line}" start)
  if(start LESS 0)
    message(FATAL_ERROR "${file} has no line \"${first_line}\"")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(STRIP "${text}" text)
  string(REPLACE "\n" "\n " text " ${text}")
  # An empty line is now " " between two line ends; runs of them need more than one pass.
  set(previous "")
  while(NOT text STREQUAL previous)
    set(previous "${text}")
    string(REPLACE "\n \n" "\n .\n" text "${text}")
  endwhile()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
quobble_copyright_text(MIT_TEXT ${CMAKE_SOURCE_DIR}/LICENSES/MIT.txt "Permission is hereby granted, free of charge, to any person obtaining a copy")
quobble_copyright_text(CC_BY_TEXT ${CMAKE_SOURCE_DIR}/LICENSES/CC-BY-4.0.txt "Attribution 4.0 International")
configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/copyright.in ${QUOBBLE_PACKAGE_FILES}/copyright @ONLY)

# The manual page and the changelog, compressed the way Debian wants them:
# at the highest level and without a time stamp, so the bytes stay the same.
find_program(QUOBBLE_GZIP gzip REQUIRED)
set(QUOBBLE_COMPRESSED_DOCS "")
foreach(pair "quobble.6;quobble.6.gz" "changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 compressed)
  add_custom_command(OUTPUT ${QUOBBLE_PACKAGE_FILES}/${compressed}
    COMMAND ${QUOBBLE_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/linux/${source} > ${QUOBBLE_PACKAGE_FILES}/${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/linux/${source}
    COMMENT "Compressing ${source}")
  list(APPEND QUOBBLE_COMPRESSED_DOCS ${QUOBBLE_PACKAGE_FILES}/${compressed})
endforeach()
add_custom_target(quobble_docs ALL DEPENDS ${QUOBBLE_COMPRESSED_DOCS})

# Everything the install rules below take from the build: build this target
# before cpack, which builds nothing itself.
add_custom_target(quobble_install_files DEPENDS quobble_docs quobble_icons)
if(TARGET quobble)
  add_dependencies(quobble_install_files quobble)
  install(TARGETS quobble RUNTIME DESTINATION ${QUOBBLE_INSTALL_GAMESDIR})
endif()
if(QUOBBLE_DATA)
  add_dependencies(quobble_install_files quobble_data)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quobble/data)
endif()

set(QUOBBLE_APP_ID io.github.quobble.quobble)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/quobble.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${QUOBBLE_APP_ID}.desktop)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/quobble.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${QUOBBLE_APP_ID}.metainfo.xml)
foreach(size ${QUOBBLE_ICON_SIZES})
  install(FILES ${QUOBBLE_ICON_DIR}/${size}x${size}/quobble.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${QUOBBLE_ICON_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME quobble.svg)
install(FILES ${QUOBBLE_PACKAGE_FILES}/quobble.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${QUOBBLE_PACKAGE_FILES}/copyright ${QUOBBLE_PACKAGE_FILES}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quobble)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quobble)
set(CPACK_PACKAGE_VENDOR "The Quobble developers")
set(CPACK_PACKAGE_CONTACT "${QUOBBLE_CONTACT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/quobble/quobble")
# The first line is the synopsis of package lists; the rest, wrapped below 80
# columns, is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "mouse games for young children, played with Mummy
Quobble is a game for children of three to seven who may not read yet.
Mummy plays along and speaks every line aloud, so a child can play alone
with the mouse: a letter game (bangman), a card game with trolls
(gotroll), a memory game under the covers (chase) and a shooting game
with pop-guns from a train (choochoo).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
