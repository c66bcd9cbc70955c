# `cmake --install`: the executable under bin/, its run-time files under share/tessarin/ (the
# program finds them relative to itself, so a relocated prefix works), and what a desktop
# needs to list it: the desktop entry, the AppStream metadata and the icon in the hicolor theme.
# CMAKE_INSTALL_PREFIX and DESTDIR are honoured as usual. The folders are bin/ and share/ whatever
# GNUInstallDirs would say, since the program looks for ../share/tessarin beside its bin/.
# The run-time files are installed where they are made: the guides by tools/tessarin-guides,
# the CJK font copies with their licence (LICENSE.txt, which every copy must carry) by
# tools/tessarin-cjk-fonts, both under share/tessarin/.
set(TESSARIN_APP_ID org.tessarin.Tessarin)
set(TESSARIN_DESKTOP_SOURCES ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS tessarin RUNTIME DESTINATION bin)
install(FILES ${TESSARIN_DESKTOP_SOURCES}/${TESSARIN_APP_ID}.desktop
        DESTINATION share/applications)
configure_file(${TESSARIN_DESKTOP_SOURCES}/${TESSARIN_APP_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/resources/desktop/${TESSARIN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/resources/desktop/${TESSARIN_APP_ID}.metainfo.xml
        DESTINATION share/metainfo)
install(FILES ${TESSARIN_DESKTOP_SOURCES}/${TESSARIN_APP_ID}.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${TESSARIN_ICON_PNG}
        DESTINATION share/icons/hicolor/256x256/apps)
