# The browser build: Debian's emscripten, with the libraries that web/libs.sh builds into the
# cache (OLFACTRA_WEB_PREFIX, set by web/env.sh). Used by the `web` preset.
set(EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN_ROOT}")
if(NOT EMSCRIPTEN_ROOT)
  set(EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
if(NOT EXISTS "${EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
  message(FATAL_ERROR "no emscripten at ${EMSCRIPTEN_ROOT} (scripts/web installs Debian's)")
endif()
include("${EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

set(OLFACTRA_WEB_PREFIX "$ENV{OLFACTRA_WEB_PREFIX}" CACHE PATH "The browser build's libraries")
if(NOT OLFACTRA_WEB_PREFIX OR NOT EXISTS "${OLFACTRA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "the browser build's libraries are missing (OLFACTRA_WEB_PREFIX="
                      "'${OLFACTRA_WEB_PREFIX}'); run scripts/web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${OLFACTRA_WEB_PREFIX}")

# libc++ 13 keeps the coroutine library under <experimental/>; compat/ lifts it into std.
# Exceptions are off in emscripten unless asked for, and the game throws them.
set(CMAKE_CXX_FLAGS_INIT
    "-fexceptions -isystem ${CMAKE_CURRENT_LIST_DIR}/compat -Wno-deprecated-experimental-coroutine")
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
