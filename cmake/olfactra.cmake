include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

# The include folder of code in `folder` (a layer's folder, or one of OLFACTRA_FOLDER_VIEWS):
# links to the folders that code may include from and to nothing else, so an include that
# points up a layer does not compile. Made afresh at every configure.
function(olfactra_view_dir folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(dir ${CMAKE_BINARY_DIR}/views/${name})
  get_property(made GLOBAL PROPERTY OLFACTRA_VIEW_${name})
  if(NOT made)
    file(REMOVE_RECURSE ${dir})  # removes the links, never what they point to
    olfactra_folder_view(${folder} folders)
    foreach(f IN LISTS folders)
      get_filename_component(parent ${dir}/${f} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${f} ${dir}/${f} SYMBOLIC)
    endforeach()
    set_property(GLOBAL PROPERTY OLFACTRA_VIEW_${name} TRUE)
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# Shared compile settings for every target; `folder` is where its code lives, which decides
# what it may include.
function(olfactra_target_defaults target folder)
  target_compile_features(${target} PUBLIC cxx_std_20)
  olfactra_view_dir(${folder} view)
  target_include_directories(${target} PRIVATE ${view})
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

# One library per layer, built from every .cpp under the layer's folders.
function(olfactra_add_layer target layer)
  set(sources)
  foreach(dir IN LISTS OLFACTRA_LAYER_${layer})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A layer with no code yet still builds, so the targets above it can link.
    set(stub ${CMAKE_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "")
    list(APPEND sources ${stub})
  endif()
  add_library(${target} STATIC ${sources})
  list(GET OLFACTRA_LAYER_${layer} 0 folder)
  olfactra_target_defaults(${target} ${folder})
endfunction()

# One test program per folder of tests/, each test labelled and time-limited.
function(olfactra_add_test_dir name dir label)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT found)
    return()
  endif()
  add_executable(${name} ${found})
  olfactra_target_defaults(${name} tests/${dir})
  target_link_libraries(${name} PRIVATE ${ARGN} olfactra_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS ${label} TIMEOUT 120
    DISCOVERY_TIMEOUT 60)
endfunction()
