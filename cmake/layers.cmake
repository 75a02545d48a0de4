# ruvize_layer(<folder> [DEPENDS <lower layers>...] [QT] [EXCLUDE <files>...])
#
# Makes the sources of <folder> the static library ruvize_<folder>, linked publicly to the
# libraries of the layers it depends on. A folder without .cpp files is an interface library.
# QT marks a layer that may use Qt and links it; EXCLUDE leaves files (relative to the folder)
# out of the library, such as the program's main(). Every layer named in DEPENDS must have been
# declared before, which keeps the table in the order of the layers.
function(ruvize_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "QT" "" "DEPENDS;EXCLUDE")
  if(LAYER_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ruvize_layer(${name}): unknown arguments ${LAYER_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${name})
    message(FATAL_ERROR "ruvize_layer(${name}): there is no folder ${name}/")
  endif()
  foreach(dep IN LISTS LAYER_DEPENDS)
    if(NOT TARGET ruvize_${dep})
      message(FATAL_ERROR "ruvize_layer(${name}): layer ${dep} is not declared before it")
    endif()
  endforeach()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${name}/*.cpp ${PROJECT_SOURCE_DIR}/${name}/*.h
       ${PROJECT_SOURCE_DIR}/${name}/*.qrc)
  foreach(file IN LISTS LAYER_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${name}/${file})
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|qrc)$")

  if(compiled)
    add_library(ruvize_${name} STATIC ${sources})
    target_include_directories(ruvize_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    set(scope PUBLIC)
  else()
    add_library(ruvize_${name} INTERFACE ${sources})
    target_include_directories(ruvize_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    set(scope INTERFACE)
  endif()
  foreach(dep IN LISTS LAYER_DEPENDS)
    target_link_libraries(ruvize_${name} ${scope} ruvize_${dep})
  endforeach()
  if(LAYER_QT)
    target_link_libraries(ruvize_${name} ${scope} Qt6::Widgets Qt6::PrintSupport)
    set_target_properties(ruvize_${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    set(qt_flag qt)
  else()
    set(qt_flag no-qt)
  endif()

  set_property(GLOBAL APPEND PROPERTY RUVIZE_LAYERS ${name})
  list(JOIN LAYER_DEPENDS " " deps)
  set_property(GLOBAL APPEND_STRING PROPERTY RUVIZE_LAYER_TABLE "${name} ${qt_flag} ${deps}\n")
endfunction()

# Writes the table of the declared layers to <build>/layers.txt for the include check: one
# line per layer, "<folder> qt|no-qt <lower layers it depends on>...".
function(ruvize_write_layer_table)
  get_property(table GLOBAL PROPERTY RUVIZE_LAYER_TABLE)
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${table}")
endfunction()
