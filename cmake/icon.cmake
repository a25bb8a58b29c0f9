# The program's icon, rendered from assets/icon/quobble.svg at the sizes desktops
# ask for: PNG files for the Linux desktop's hicolor theme and one .ico with
# all of them for the Windows resource. Needs rsvg-convert and ImageMagick.
set(QUOBBLE_ICON_SOURCE ${CMAKE_SOURCE_DIR}/assets/icon/quobble.svg)
set(QUOBBLE_ICON_SIZES 16 24 32 48 64 128 256)
set(QUOBBLE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)

find_program(QUOBBLE_RSVG rsvg-convert REQUIRED)
set(QUOBBLE_ICON_PNGS "")
foreach(size ${QUOBBLE_ICON_SIZES})
  set(png ${QUOBBLE_ICON_DIR}/${size}x${size}/quobble.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUOBBLE_ICON_DIR}/${size}x${size}
    COMMAND ${QUOBBLE_RSVG} -w ${size} -h ${size} -o ${png} ${QUOBBLE_ICON_SOURCE}
    DEPENDS ${QUOBBLE_ICON_SOURCE}
    COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
  list(APPEND QUOBBLE_ICON_PNGS ${png})
endforeach()
add_custom_target(quobble_icons ALL DEPENDS ${QUOBBLE_ICON_PNGS})

# The Windows icon file: every size above in one .ico.
function(quobble_windows_icon ico)
  find_program(QUOBBLE_MAGICK NAMES convert magick REQUIRED)
  add_custom_command(OUTPUT ${ico}
    COMMAND ${QUOBBLE_MAGICK} ${QUOBBLE_ICON_PNGS} ${ico}
    DEPENDS ${QUOBBLE_ICON_PNGS}
    COMMENT "Making the Windows icon" VERBATIM)
  add_custom_target(quobble_ico DEPENDS ${ico})
endfunction()
