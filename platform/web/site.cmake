# The browser build's site: the program (.js and .wasm), its data package (the content, the
# sprites the build rasterised and the fonts, cut down) and our own page (app/web) with its manifest and
# icons, written together into OLFACTRA_WEB_SITE_DIR.
set(OLFACTRA_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the browser build's site is written")

find_program(OLFACTRA_PYTHON NAMES python3 REQUIRED)
find_program(OLFACTRA_HB_SUBSET NAMES hb-subset)
if(NOT OLFACTRA_HB_SUBSET)
  message(FATAL_ERROR "hb-subset not found (package libharfbuzz-bin): it cuts the browser's fonts down")
endif()
find_file(OLFACTRA_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(OLFACTRA_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(OLFACTRA_FONT_CJK wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
foreach(font OLFACTRA_FONT_REGULAR OLFACTRA_FONT_BOLD OLFACTRA_FONT_CJK)
  if(NOT ${font})
    message(FATAL_ERROR "${font} not found (packages fonts-dejavu-core and fonts-wqy-microhei)")
  endif()
endforeach()

function(olfactra_web_site target)
  set(site "${OLFACTRA_WEB_SITE_DIR}")
  set(web "${CMAKE_SOURCE_DIR}/platform/web")
  set(page "${CMAKE_SOURCE_DIR}/app/web")

  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall,FS
    --js-library "${web}/web_library.js"
    --pre-js "${web}/web_pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${web}/web_library.js" "${web}/web_pre.js")

  # The fonts, cut down to the characters the content and the code can show.
  set(fonts "${CMAKE_BINARY_DIR}/web-fonts")
  set(text_dirs)
  foreach(dir assets core ui tools services frame data)
    list(APPEND text_dirs "${CMAKE_SOURCE_DIR}/${dir}")
  endforeach()
  set(text)
  foreach(dir IN LISTS text_dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.json" "${dir}/*.cpp" "${dir}/*.h"
         "${dir}/*.txt")
    list(APPEND text ${found})
  endforeach()
  set(font_files "${fonts}/DejaVuSans.ttf" "${fonts}/DejaVuSans-Bold.ttf"
                 "${fonts}/WenQuanYiMicroHei.ttf")
  add_custom_command(
    OUTPUT ${font_files}
    COMMAND "${OLFACTRA_PYTHON}" "${CMAKE_SOURCE_DIR}/web/subset_fonts.py" "${fonts}"
            --text ${text_dirs}
            --font "${OLFACTRA_FONT_REGULAR}=DejaVuSans.ttf"
                   "${OLFACTRA_FONT_BOLD}=DejaVuSans-Bold.ttf"
                   "${OLFACTRA_FONT_CJK}#0=WenQuanYiMicroHei.ttf"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/subset_fonts.py" ${text}
            "${OLFACTRA_FONT_REGULAR}" "${OLFACTRA_FONT_BOLD}" "${OLFACTRA_FONT_CJK}"
    COMMENT "Cutting the fonts down to the game's characters"
    VERBATIM)

  # The data package and its loader, which the page runs before the program.
  file(GLOB_RECURSE content CONFIGURE_DEPENDS "${OLFACTRA_ASSETS_SOURCE_DIR}/*")
  add_custom_command(
    OUTPUT "${site}/olfactra.data" "${site}/olfactra.data.js"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${site}"
    COMMAND "${OLFACTRA_PYTHON}" "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py"
            "${site}/olfactra.data" --no-node "--js-output=${site}/olfactra.data.js"
            --preload "${OLFACTRA_ASSETS_SOURCE_DIR}@/assets"
                      "${OLFACTRA_SPRITE_CACHE_DIR}@/sprites" "${fonts}@/fonts"
            --exclude "*.py" "*.md" "*/__pycache__/*" "*/characters.txt"
    DEPENDS ${content} olfactra_sprites ${font_files}
    COMMENT "Packing the browser's data"
    VERBATIM)

  # The page, its manifest and the icons a phone puts on its home screen.
  set(icons)
  foreach(size 192 512)
    add_custom_command(
      OUTPUT "${site}/icon-${size}.png"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${site}"
      COMMAND "${RSVG_CONVERT}" -w ${size} -h ${size} -o "${site}/icon-${size}.png"
              "${page}/icon.svg"
      DEPENDS "${page}/icon.svg"
      VERBATIM)
    list(APPEND icons "${site}/icon-${size}.png")
  endforeach()
  set(copied)
  foreach(file index.html manifest.webmanifest)
    add_custom_command(
      OUTPUT "${site}/${file}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${page}/${file}" "${site}/${file}"
      DEPENDS "${page}/${file}"
      VERBATIM)
    list(APPEND copied "${site}/${file}")
  endforeach()
  add_custom_target(olfactra_web_site ALL
    DEPENDS "${site}/olfactra.data" "${site}/olfactra.data.js" ${icons} ${copied})
  add_dependencies(${target} olfactra_web_site)
endfunction()
