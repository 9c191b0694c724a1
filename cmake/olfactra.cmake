# Shared compile settings for every layer target.
function(olfactra_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(OLFACTRA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 reports std::string copies inside libstdc++ as out of bounds at -O2 (false alarms).
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  # The heavy headers nearly every file includes are parsed once per target.
  if(OLFACTRA_PCH)
    target_precompile_headers(${target} PRIVATE
      <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <functional> <memory>
      <string> <vector> <unordered_map> <map> <algorithm>)
  endif()
endfunction()

# One library per layer, built from every .cpp under the given folders.
function(olfactra_add_layer target)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  # Each backend is built only where it runs: platform/web in the browser, the rest elsewhere.
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "/platform/(sdl/raster_threads|sdl/desktop_host|assets/font_files_fontconfig)\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "/platform/web/")
  endif()
  if(NOT sources)
    # A layer with no code yet still builds, so the targets above it can link.
    set(stub ${CMAKE_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "")
    list(APPEND sources ${stub})
  endif()
  add_library(${target} STATIC ${sources})
  olfactra_target_defaults(${target})
endfunction()

# One test program per folder of tests/, each test labelled and time-limited.
function(olfactra_add_test_dir name dir label)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT found)
    return()
  endif()
  add_executable(${name} ${found})
  olfactra_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} olfactra_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS ${label} TIMEOUT 120
    DISCOVERY_TIMEOUT 60)
endfunction()
