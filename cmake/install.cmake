# Installing on Linux: the program in bin/, its data folder in
# share/quobble/data/ (the program looks there when there is no data folder
# beside it), the desktop entry, the icons in the hicolor sizes and the
# AppStream metainfo. CPack turns the same into a .deb.
include(GNUInstallDirs)

if(TARGET quobble)
  install(TARGETS quobble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(QUOBBLE_DATA)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quobble/data)
endif()

set(QUOBBLE_APP_ID io.github.quobble.Quobble)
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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quobble)
set(CPACK_PACKAGE_VENDOR "The Quobble developers")
set(CPACK_PACKAGE_CONTACT "The Quobble developers <quobble@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Four mouse games for young children, played with Mummy")
set(CPACK_PACKAGE_DESCRIPTION "Quobble is a game for children of three to seven. Mummy plays \
with the child: a letter game, a card game with trolls, a memory game and a shooting game \
from a train, all played with the mouse alone, with every line spoken aloud.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
