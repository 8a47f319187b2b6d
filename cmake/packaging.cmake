# Installation and the Debian package: the program and varno-import in bin/,
# the window's library in lib/<multiarch>/varno/ (lib/varno/ outside /usr),
# the man pages varno(1) and varno-import(1) made from docs/*.1.scd, and the
# README and licence in share/doc/varno. `cpack` makes
# varno_<version>_<arch>.deb, and with VARNO_PYTHON
# python3-varno_<version>_<arch>.deb beside it: the Python module in
# Debian's path for python3 (python/CMakeLists.txt).
include(GNUInstallDirs)
# What is not the Python module is the program's package.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME varno)

install(TARGETS varno varno-import RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window's library, private to the program, which finds it from bin/.
if(TARGET varno_window_library)
  install(TARGETS varno_window_library LIBRARY DESTINATION ${VARNO_WINDOW_LIBRARY_DIR})
endif()

# Each man page has one source, docs/<name>.1.scd; scdoc turns it into roff.
# A build without scdoc still builds and runs; only installing needs it.
find_program(VARNO_SCDOC scdoc)
if(VARNO_SCDOC)
  set(VARNO_MAN_PAGES)
  foreach(page varno varno-import)
    set(source ${PROJECT_SOURCE_DIR}/docs/${page}.1.scd)
    set(man ${PROJECT_BINARY_DIR}/${page}.1)
    add_custom_command(OUTPUT ${man}
      COMMAND sh -c "\"$0\" < \"$1\" > \"$2\"" ${VARNO_SCDOC} ${source} ${man}
      DEPENDS ${source}
      COMMENT "Making the man page ${page}(1)"
      VERBATIM)
    list(APPEND VARNO_MAN_PAGES ${man})
  endforeach()
  add_custom_target(man_page ALL DEPENDS ${VARNO_MAN_PAGES})
  install(FILES ${VARNO_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "scdoc not found: the man page cannot be made, and installing will fail")
  install(CODE "message(FATAL_ERROR \"The man page needs scdoc: apt-get install scdoc, then configure again.\")")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME varno)
set(CPACK_PACKAGE_VENDOR "The varno developers")
set(CPACK_PACKAGE_CONTACT "The varno developers <varno@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "predicts mould growth on building surfaces from an hourly climate")
set(CPACK_PACKAGE_DESCRIPTION
    "varno reads the hourly air temperature and relative humidity from Inputm.txt
in the folder it is started in, evaluates a mould model for six exposure
classes, shows the mould index of each class in a chart window and writes
it to Outputm.txt. Without a display it writes Outputm.txt only.
varno-import turns sensor logger exports, simulation tables and EPW weather
files into that hourly record.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The run-time libraries come from dpkg-shlibdeps: the Qt 6 libraries the
# window's library links, never the -dev packages it was built with. The window also
# needs a Qt platform plugin, which no library names: it is a plug-in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Cross-built, the package is the target's: dpkg would name the build
# machine's architecture. dpkg-shlibdeps finds the target's libraries through
# multiarch, as it does natively.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
if(VARNO_PYTHON)
  # One package per component: the program, and the module, which needs
  # nothing of the program but Debian's python3 of the version it was built
  # for and NumPy.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL varno python)
  set(CPACK_DEBIAN_VARNO_PACKAGE_NAME varno)
  set(CPACK_DEBIAN_VARNO_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-varno)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  math(EXPR VARNO_PYTHON_NEXT_MINOR "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${VARNO_PYTHON_NEXT_MINOR}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-pandas")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-distributed, python3-matplotlib")
  # Each component's description, its own summary line first: CPack would
  # put the one summary it is given before both.
  set(CPACK_DEBIAN_VARNO_DESCRIPTION
      "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "varno's mould model for Python
The module varno computes the mould index of six exposure classes from
arrays of hourly air temperature and relative humidity, with the same
engine and to the same bits as the program varno; it reads and writes the
program's files, imports other climate files as varno-import does, and
summarises the index per class.")
endif()
include(CPack)
