# The core for the browser: Debian's emscripten, its output run by node for
# the tests. node is named by its full path, and without the fetch API it
# would otherwise offer the module (the module then reads its .wasm from the
# file system).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

find_program(VARNO_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VARNO_NODE};--no-experimental-fetch"
    CACHE STRING "How the test programs run" FORCE)
