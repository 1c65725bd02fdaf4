# Precompiled headers for every target of the build, applied once at the end of the top CMakeLists.txt, so a
# library, program or test added anywhere gets them without a line of its own.
#
# Most of the compile time of a file is spent reading the Qt and standard headers, which never change between
# builds. Four shared precompiled headers hold them, one per kind of target:
#   tavrin_pch_logica         the standard library and Qt Core (the logic libraries, the tools);
#   tavrin_pch_grafica        the same plus the Qt Gui classes of the laid-out pages (report/Page.h: colours,
#                             images, page layouts), for targets linking Qt Gui but not Qt Widgets (the
#                             reports and everything above them);
#   tavrin_pch_janelas        the same plus the Qt Widgets classes the windows use (targets linking Qt Widgets);
#   tavrin_pch_logica_testes, tavrin_pch_grafica_testes and tavrin_pch_janelas_testes: the same plus GoogleTest
#                             (targets linking it).
# Every other target reuses the one of its kind (PRECOMPILE_HEADERS_REUSE_FROM): each is compiled once per
# build. The project's own headers stay out: they change, and a change would rebuild every file.
#
# A precompiled header is only reused by a file compiled with compatible options: each shared one is built with
# the Qt and GoogleTest targets of its kind, whose definitions every target of that kind also has.
#
# With clang a file compiled on a precompiled header costs about a third of the same file without it; with g++
# the header it loads (150-200 MB for Qt) costs nearly what it saves, so TAVRIN_PCH is on by default only with
# clang.

set(TAVRIN_PCH_PADRAO OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(TAVRIN_PCH_PADRAO ON)
endif()
option(TAVRIN_PCH "Precompiled headers for every target" ${TAVRIN_PCH_PADRAO})

set(TAVRIN_PCH_LOGICA
    <algorithm> <array> <cstdint> <deque> <functional> <map> <memory> <optional> <set> <stdexcept> <string>
    <utility> <vector>
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject>
    <QRegularExpression> <QSet> <QString> <QStringList> <QVariant>)
set(TAVRIN_PCH_GRAFICA <QColor> <QFont> <QImage> <QPageLayout>)
set(TAVRIN_PCH_JANELAS
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFormLayout> <QGridLayout> <QGroupBox> <QHBoxLayout>
    <QHeaderView> <QLabel> <QLineEdit> <QPlainTextEdit> <QPushButton> <QRadioButton> <QTabWidget> <QTableView>
    <QTableWidget> <QVBoxLayout> <QWidget>)
set(TAVRIN_PCH_TESTES <QTemporaryDir> <gtest/gtest.h>)

# Every target defined in a folder and the folders below it.
function(tavrin_alvos_da_pasta pasta saida)
  get_property(alvos DIRECTORY ${pasta} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subpastas DIRECTORY ${pasta} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subpastas)
    tavrin_alvos_da_pasta(${sub} dessa)
    list(APPEND alvos ${dessa})
  endforeach()
  set(${saida} ${alvos} PARENT_SCOPE)
endfunction()

# The targets a target links, directly or through the libraries it links (aliases resolved).
function(tavrin_ligacoes_de alvo saida)
  set(vistos "")
  set(pendentes ${alvo})
  while(pendentes)
    list(POP_FRONT pendentes atual)
    if(NOT TARGET ${atual})
      continue()
    endif()
    get_target_property(real ${atual} ALIASED_TARGET)
    if(real)
      set(atual ${real})
    endif()
    if(atual IN_LIST vistos)
      continue()
    endif()
    list(APPEND vistos ${atual})
    get_target_property(tipo ${atual} TYPE)
    set(libs "")
    if(NOT tipo STREQUAL "INTERFACE_LIBRARY")
      get_target_property(diretas ${atual} LINK_LIBRARIES)
      if(diretas)
        list(APPEND libs ${diretas})
      endif()
    endif()
    get_target_property(interface ${atual} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND libs ${interface})
    endif()
    foreach(lib IN LISTS libs)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(TARGET "${lib}")
        list(APPEND pendentes "${lib}")
      endif()
    endforeach()
  endwhile()
  set(${saida} ${vistos} PARENT_SCOPE)
endfunction()

function(tavrin_nome_real alvo saida)
  set(${saida} "" PARENT_SCOPE)
  if(TARGET ${alvo})
    get_target_property(real ${alvo} ALIASED_TARGET)
    if(real)
      set(${saida} ${real} PARENT_SCOPE)
    else()
      set(${saida} ${alvo} PARENT_SCOPE)
    endif()
  endif()
endfunction()

# One shared precompiled header: a small library compiling nothing else, linking what its kind links.
function(tavrin_pch_compartilhado nome)
  set(fonte ${CMAKE_BINARY_DIR}/pch/${nome}.cpp)
  file(CONFIGURE OUTPUT ${fonte} CONTENT "// The precompiled header of ${nome} (cmake/CabecalhosPrecompilados.cmake).\n")
  add_library(${nome} STATIC ${fonte})
  set_target_properties(${nome} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${nome} PRIVATE ${ARGN})
  # ccache keeps a precompiled header apart from the time it was written (clang would refuse it otherwise).
  target_compile_options(${nome} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endfunction()

function(tavrin_aplicar_cabecalhos_precompilados)
  if(NOT TAVRIN_PCH)
    return()
  endif()
  tavrin_nome_real(Qt6::Core qtcore)
  tavrin_nome_real(Qt6::Gui qtgui)
  tavrin_nome_real(Qt6::Widgets qtwidgets)
  tavrin_nome_real(GTest::gtest gtest)
  tavrin_alvos_da_pasta(${CMAKE_SOURCE_DIR} alvos)
  set(criados "")
  foreach(alvo IN LISTS alvos)
    get_target_property(tipo ${alvo} TYPE)
    if(NOT tipo MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(proprio ${alvo} PRECOMPILE_HEADERS)
    get_target_property(reuso ${alvo} PRECOMPILE_HEADERS_REUSE_FROM)
    if(proprio OR reuso)
      continue()
    endif()
    tavrin_ligacoes_de(${alvo} ligacoes)
    # A target without Qt compiles without the Qt definitions the shared headers were built with.
    if(NOT qtcore IN_LIST ligacoes)
      continue()
    endif()
    set(tipo_pch logica)
    set(libs Qt6::Core)
    set(cabecalhos ${TAVRIN_PCH_LOGICA})
    if(qtwidgets IN_LIST ligacoes)
      set(tipo_pch janelas)
      set(libs Qt6::Widgets)
      list(APPEND cabecalhos ${TAVRIN_PCH_GRAFICA} ${TAVRIN_PCH_JANELAS})
    elseif(qtgui IN_LIST ligacoes)
      set(tipo_pch grafica)
      set(libs Qt6::Gui)
      list(APPEND cabecalhos ${TAVRIN_PCH_GRAFICA})
    endif()
    if(gtest AND gtest IN_LIST ligacoes)
      string(APPEND tipo_pch _testes)
      list(APPEND libs GTest::gtest)
      list(APPEND cabecalhos ${TAVRIN_PCH_TESTES})
    endif()
    # A target that reaches Gui or Widgets only through a library's private link
    # (a static library's PRIVATE Qt6::Gui) compiles on the shared header of those
    # classes: it needs their include folders and definitions too.
    foreach(lib IN LISTS libs)
      if(NOT lib STREQUAL "GTest::gtest")
        target_include_directories(${alvo} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
        target_compile_definitions(${alvo} PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>)
      endif()
    endforeach()
    set(compartilhado tavrin_pch_${tipo_pch})
    if(NOT compartilhado IN_LIST criados)
      tavrin_pch_compartilhado(${compartilhado} ${libs})
      target_precompile_headers(${compartilhado} PRIVATE ${cabecalhos})
      list(APPEND criados ${compartilhado})
    endif()
    target_precompile_headers(${alvo} REUSE_FROM ${compartilhado})
  endforeach()
endfunction()
