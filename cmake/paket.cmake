# What cmake --install adds for users of the library: a CMake package
# (find_package(Kavrex CONFIG) gives Kavrex::Kavrex) and a pkg-config file.
# Both name their files relative to where they are installed, so an
# installed tree may be moved or installed with --prefix.
include(CMakePackageConfigHelpers)

# The same name inside this tree, so that code built here and code built
# against an installation read alike.
add_library(Kavrex::Kavrex ALIAS Kavrex)

set(kavrex_cmakedir ${CMAKE_INSTALL_LIBDIR}/cmake/Kavrex)
install(EXPORT KavrexTargets
  NAMESPACE Kavrex::
  DESTINATION ${kavrex_cmakedir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KavrexConfig.cmake.in
  ${PROJECT_BINARY_DIR}/paket/KavrexConfig.cmake
  INSTALL_DESTINATION ${kavrex_cmakedir})
# 1.x stays compatible with 1.y; the pointer width must match, so a 32-bit
# build never picks up the 64-bit package or the other way round.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/paket/KavrexConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/paket/KavrexConfig.cmake
  ${PROJECT_BINARY_DIR}/paket/KavrexConfigVersion.cmake
  DESTINATION ${kavrex_cmakedir})

# pkg-config: the prefix follows from where the .pc file lies, unless the
# directories were given as absolute paths.
set(kavrex_pcdir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${kavrex_pcdir}")
  set(kavrex_pc_prefix "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH kavrex_pc_hinauf /kavrex/${kavrex_pcdir} /kavrex)
  string(REGEX REPLACE "/$" "" kavrex_pc_hinauf "${kavrex_pc_hinauf}")
  set(kavrex_pc_prefix "\${pcfiledir}/${kavrex_pc_hinauf}")
endif()
foreach(art LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${art}}")
    set(kavrex_pc_${art} "${CMAKE_INSTALL_${art}}")
  else()
    set(kavrex_pc_${art} "\${prefix}/${CMAKE_INSTALL_${art}}")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/kavrex.pc.in ${PROJECT_BINARY_DIR}/paket/kavrex.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/paket/kavrex.pc DESTINATION ${kavrex_pcdir})
