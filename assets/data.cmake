# The data folder generator (assets/ -> data/ next to the program).
# Included from the top CMakeLists.txt before any library, so the data folder
# is the build's first step: Ninja starts ready steps in the order they are
# defined, and this one step takes longer than all the compiling for the game
# when nothing is cached.
# The driver hashes its sources and remakes only what changed, so it runs on
# every build; a build with nothing changed costs well under a second.
# Several build trees can share one cache (QUOBBLE_ASSET_CACHE), so the
# voices are made once for all of them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QUOBBLE_ASSET_CACHE ${CMAKE_BINARY_DIR}/asset-cache CACHE PATH "Cache of generated data files")
add_custom_target(quobble_data ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/build_data.py
          --out ${CMAKE_BINARY_DIR}/data --cache ${QUOBBLE_ASSET_CACHE}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Building the data folder"
  VERBATIM)
