# The libraries of the browser build, from the prefix web/libs.sh fills. They are linked by path
# (a bare -lSDL2_mixer would make emcc fetch its own port) under the target names the desktop's
# find_package and pkg-config give, so the layers link the same names everywhere.
set(web_prefix "${OLFACTRA_WEB_PREFIX}")

function(olfactra_web_library name include)
  set(files)
  foreach(lib IN LISTS ARGN)
    set(file "${web_prefix}/lib/lib${lib}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is missing; run scripts/web")
    endif()
    list(APPEND files "${file}")
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(include)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include}")
  endif()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

olfactra_web_library(SDL2::SDL2 "${web_prefix}/include/SDL2" SDL2)
olfactra_web_library(PkgConfig::SDL2_MIXER "${web_prefix}/include/SDL2" SDL2_mixer)
olfactra_web_library(PkgConfig::BULLET "${web_prefix}/include/bullet"
                     BulletDynamics BulletCollision LinearMath)
olfactra_web_library(PkgConfig::FREETYPE "${web_prefix}/include/freetype2" freetype)
olfactra_web_library(SQLite::SQLite3 "${web_prefix}/include" sqlite3)
olfactra_web_library(glm::glm "${web_prefix}/include")
olfactra_web_library(nlohmann_json::nlohmann_json "${web_prefix}/include")
set(OLFACTRA_STB_INCLUDE "${web_prefix}/include/stb")
# One thread: the work a desktop thread does runs between frames (platform/core/background_work).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
