# Install layout (GNU directories) and the Debian package built by CPack.

install(TARGETS quillmere RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(QM_DATA ${CMAKE_SOURCE_DIR}/data)
# The help text opened by 帮助 → 内容, shipped when the tree has one.
if(EXISTS ${QM_DATA}/read.txt)
  install(FILES ${QM_DATA}/read.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmere)
endif()

install(FILES ${QM_DATA}/${QM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${QM_DATA}/${QM_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/${QM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${QM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(QM_ICONS ${QM_DATA}/icons)
install(FILES ${QM_ICONS}/${QM_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The PNGs are rendered from the SVG with rsvg-convert and kept in the tree, so
# building needs no renderer.
foreach(size ${QM_ICON_SIZES})
  install(FILES ${QM_ICONS}/${QM_APP_ID}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QM_APP_ID}.png)
endforeach()

# The licence terms, the change log and the manual pages (English, and
# Chinese for zh_CN locales), compressed as Debian wants them: gzip -9 without
# a time stamp, so the same sources give the same package.
find_program(QM_GZIP gzip REQUIRED)
set(QM_DOC_BUILD ${CMAKE_BINARY_DIR}/doc)
function(qm_gzipped source output)
  configure_file(${source} ${QM_DOC_BUILD}/${output} @ONLY)
  execute_process(COMMAND ${QM_GZIP} -9nf ${QM_DOC_BUILD}/${output} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
qm_gzipped(${QM_DATA}/debian/changelog.in changelog)
qm_gzipped(${QM_DATA}/man/quillmere.1.in man/quillmere.1)
qm_gzipped(${QM_DATA}/man/zh_CN/quillmere.1.in man/zh_CN/quillmere.1)
install(FILES ${QM_DATA}/debian/copyright ${QM_DOC_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmere)
install(FILES ${QM_DOC_BUILD}/man/quillmere.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QM_DOC_BUILD}/man/zh_CN/quillmere.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1)

# cpack -G DEB in the build folder gives quillmere_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "The Quillmere developers")
set(CPACK_PACKAGE_CONTACT "The Quillmere developers <quillmere@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reader for long Chinese plain-text novels")
# The lines of the package's long description stay under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Quillmere reads long Chinese plain-text novels in GBK or UTF-8 page by"
       "page, follows a novel split into numbered files, remembers the place in"
       "every book and offers stealth reading in another window's title bar or"
       "a floating bar.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads these at run time, so dpkg-shlibdeps cannot see them: the X11
# platform plugin, and the Chinese translations of Qt's own dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
