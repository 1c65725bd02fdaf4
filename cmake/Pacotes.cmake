# Finding what the build needs from the system. When something is missing, configuration stops with the
# Debian package to install, instead of CMake's own search details. scripts/pacotes-debian lists them all.

# Debian package of each CMake package or Qt component the build asks for.
set(TAVRIN_DEBIAN_Qt6Core qt6-base-dev)
set(TAVRIN_DEBIAN_Qt6Gui qt6-base-dev)
set(TAVRIN_DEBIAN_Qt6Widgets qt6-base-dev)
set(TAVRIN_DEBIAN_Qt6PrintSupport qt6-base-dev)
set(TAVRIN_DEBIAN_Qt6Network qt6-base-dev)
set(TAVRIN_DEBIAN_Qt6Test qt6-base-dev)
set(TAVRIN_DEBIAN_Qt6Charts "qt6-charts-dev libqt6opengl6-dev")
set(TAVRIN_DEBIAN_Qt6OpenGL libqt6opengl6-dev)
set(TAVRIN_DEBIAN_GTest "libgtest-dev libgmock-dev")
set(TAVRIN_DEBIAN_CURL libcurl4-openssl-dev)
set(TAVRIN_DEBIAN_PkgConfig pkg-config)
set(TAVRIN_DEBIAN_ZLIB zlib1g-dev)
set(TAVRIN_DEBIAN_ODBC unixodbc-dev)

function(tavrin_faltando what debian)
  message(FATAL_ERROR "${what} was not found: install the Debian package(s) ${debian} "
                      "(scripts/setup installs every package the build needs).")
endfunction()

# tavrin_find_package(<Name> [COMPONENTS c...]): find_package that names the Debian package when it fails.
macro(tavrin_find_package name)
  cmake_parse_arguments(_TFP "" "" "COMPONENTS" ${ARGN})
  find_package(${name} QUIET COMPONENTS ${_TFP_COMPONENTS})
  foreach(_c IN LISTS _TFP_COMPONENTS)
    if(NOT ${name}${_c}_FOUND)
      tavrin_faltando("${name}${_c}" "${TAVRIN_DEBIAN_${name}${_c}}")
    endif()
  endforeach()
  if(NOT ${name}_FOUND)
    tavrin_faltando("${name}" "${TAVRIN_DEBIAN_${name}}")
  endif()
endmacro()

# tavrin_pkg_check(<PREFIX> <pkg-config module> <Debian package>): an imported target PkgConfig::<PREFIX>.
macro(tavrin_pkg_check prefix module debian)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
  if(NOT ${prefix}_FOUND)
    tavrin_faltando("pkg-config module ${module}" "${debian}")
  endif()
endmacro()

# tavrin_find_library(<VAR> <name> <Debian package>) and tavrin_find_path(<VAR> <header> <Debian package>).
macro(tavrin_find_library var name debian)
  find_library(${var} NAMES ${name})
  if(NOT ${var})
    tavrin_faltando("library ${name}" "${debian}")
  endif()
endmacro()
macro(tavrin_find_path var header debian)
  find_path(${var} ${header})
  if(NOT ${var})
    tavrin_faltando("header ${header}" "${debian}")
  endif()
endmacro()
