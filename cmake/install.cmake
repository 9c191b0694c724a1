# Installing the desktop game (cmake --install, and the Debian package scripts/package makes):
#   bin/olfactra, share/olfactra/assets/ (the content, each sprite's raster beside its SVG),
#   the menu entry, the icon in every size the desktop asks for, and the AppStream metainfo.
set(OLFACTRA_APP_ID org.olfactra.Olfactra)
set(OLFACTRA_ICON_SVG ${OLFACTRA_ASSETS_DIR}/sprites/App/Icon.svg)

install(TARGETS olfactra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${OLFACTRA_ASSETS_DIR}/ DESTINATION ${OLFACTRA_DATA_INSTALL_DIR}/assets
  PATTERN "*.py" EXCLUDE
  PATTERN "gen" EXCLUDE
  PATTERN "make" EXCLUDE
  PATTERN "__pycache__" EXCLUDE
  PATTERN "README.md" EXCLUDE)
# The rasters the build made, so the installed game needs no rsvg-convert.
install(DIRECTORY ${OLFACTRA_SPRITE_CACHE_DIR}/
  DESTINATION ${OLFACTRA_DATA_INSTALL_DIR}/assets/sprites
  FILES_MATCHING PATTERN "*.png"
  PATTERN "pages" EXCLUDE)

install(FILES packaging/linux/${OLFACTRA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/linux/${OLFACTRA_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${OLFACTRA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${OLFACTRA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${OLFACTRA_ICON_SVG}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${OLFACTRA_APP_ID}.svg)
if(RSVG_CONVERT)
  set(icon_pngs)
  foreach(size 16 24 32 48 64 128 256 512)
    set(dir ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
    add_custom_command(OUTPUT ${dir}/${OLFACTRA_APP_ID}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${dir}/${OLFACTRA_APP_ID}.png
              ${OLFACTRA_ICON_SVG}
      DEPENDS ${OLFACTRA_ICON_SVG} VERBATIM)
    list(APPEND icon_pngs ${dir}/${OLFACTRA_APP_ID}.png)
  endforeach()
  add_custom_target(olfactra_icons ALL DEPENDS ${icon_pngs})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# scripts/package: a .deb whose library dependencies dpkg-shlibdeps reads from the program.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME olfactra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Olfactra developers")
set(CPACK_PACKAGE_CONTACT "The Olfactra developers <olfactra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cosy casual 3D perfume-shop game")
set(CPACK_PACKAGE_DESCRIPTION
  "Each level is one customer who orders a perfume, and you make it by hand: dose fragrances, smash and grind raw materials, add water drop by drop, fill, cap and spray. Texts in Chinese and English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program opens at run time rather than links: the fonts it asks fontconfig for and
# the OpenGL and EGL libraries libepoxy loads.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "librsvg2-bin")
include(CPack)
