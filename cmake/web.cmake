# The web build (emscripten): the page in site/, one folder to copy to any
# static web server, and the headless runner as a node script. Only
# emscripten's own html5/fiber calls, a canvas and Web Audio are used, so no
# emscripten "port" is fetched at build time.

# Both programs switch the game fiber through Asyncify.
set(QUOBBLE_WEB_LINK_OPTIONS -sASYNCIFY=1 -sALLOW_MEMORY_GROWTH=1)

# The runner for node reads and writes real paths, runs synchronously from
# start to exit and ends with the runner's exit code.
if(TARGET quobble-headless)
  target_link_options(quobble-headless PRIVATE ${QUOBBLE_WEB_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
  # A shebang line makes build-web/quobble-headless.js a program like the native runner.
  add_custom_command(TARGET quobble-headless POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=$<TARGET_FILE:quobble-headless> -P ${CMAKE_SOURCE_DIR}/cmake/web_shebang.cmake
    VERBATIM)
endif()

set(QUOBBLE_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(QUOBBLE_PAGE_DIR ${CMAKE_SOURCE_DIR}/src/host_web/page)

file(GLOB QUOBBLE_WEB_SOURCES CONFIGURE_DEPENDS src/host_web/*.cpp)
add_executable(quobble_web ${QUOBBLE_WEB_SOURCES})
target_link_libraries(quobble_web PRIVATE quobble_platform)
set_target_properties(quobble_web PROPERTIES OUTPUT_NAME quobble SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${QUOBBLE_SITE_DIR})
target_link_options(quobble_web PRIVATE ${QUOBBLE_WEB_LINK_OPTIONS} -sENVIRONMENT=web
  --js-library=${QUOBBLE_PAGE_DIR}/library.js
  # The data folder goes into the page's in-memory file system as /data.
  --preload-file=${CMAKE_BINARY_DIR}/data@/data)
set_property(TARGET quobble_web APPEND PROPERTY LINK_DEPENDS ${QUOBBLE_PAGE_DIR}/library.js)
if(QUOBBLE_DATA)
  add_dependencies(quobble_web quobble_data)
endif()

# The page around the program: HTML, style, script, sound queue, manifest,
# service worker, and the icons a home screen asks for.
set(QUOBBLE_PAGE_FILES index.html quobble.css page.js sample_queue.js manifest.webmanifest service_worker.js)
set(QUOBBLE_SITE_FILES "")
foreach(name ${QUOBBLE_PAGE_FILES})
  add_custom_command(OUTPUT ${QUOBBLE_SITE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${QUOBBLE_PAGE_DIR}/${name} ${QUOBBLE_SITE_DIR}/${name}
    DEPENDS ${QUOBBLE_PAGE_DIR}/${name} VERBATIM)
  list(APPEND QUOBBLE_SITE_FILES ${QUOBBLE_SITE_DIR}/${name})
endforeach()
foreach(size 192 512)
  set(png ${QUOBBLE_SITE_DIR}/icons/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUOBBLE_SITE_DIR}/icons
    COMMAND ${QUOBBLE_RSVG} -w ${size} -h ${size} -o ${png} ${QUOBBLE_ICON_SOURCE}
    DEPENDS ${QUOBBLE_ICON_SOURCE} VERBATIM)
  list(APPEND QUOBBLE_SITE_FILES ${png})
endforeach()
add_custom_target(quobble_site ALL DEPENDS ${QUOBBLE_SITE_FILES})
add_dependencies(quobble_web quobble_site)
