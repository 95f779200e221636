# The include trees of the layers. Each layer's headers are staged in the build
# folder as links, one per header, under include/<target>/<folder>/, so that an
# include is still written "<folder>/Name.h" but finds only the headers of the
# libraries a target links; the source root itself is nobody's include folder.
#
# layers.txt names the public headers of a folder that has private ones; the
# others are staged apart, for the layer itself and its tests.

file(STRINGS ${CMAKE_SOURCE_DIR}/layers.txt qel_layer_lines REGEX "^public ")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                           ${CMAKE_SOURCE_DIR}/layers.txt)

# qel_stage_headers(<tree> <folder> [RECURSE] [ONLY <name>...] [EXCEPT <name>...])
# Links the headers of <folder> (a path below the source root; with RECURSE its
# subfolders too) into <tree>/<folder>/, all of them or those named.
function(qel_stage_headers tree folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "RECURSE" "" "ONLY;EXCEPT")
  set(source ${CMAKE_SOURCE_DIR}/${folder})
  if(arg_RECURSE)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
  else()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
  endif()
  file(REMOVE_RECURSE ${tree}/${folder})
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    if((arg_ONLY AND NOT name IN_LIST arg_ONLY) OR name IN_LIST arg_EXCEPT)
      continue()
    endif()
    get_filename_component(dir ${tree}/${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${source}/${header} ${tree}/${folder}/${header} SYMBOLIC)
  endforeach()
endfunction()

# qel_layer(<target> <folder>)
# Makes the headers of <folder> the PUBLIC include tree of <target>. When
# layers.txt has a "public <folder>: ..." line, only those headers are public;
# the rest are <target>'s PRIVATE tree and reach others only through the
# interface target <target>_internal, which the layer's tests link.
function(qel_layer target folder)
  set(public)
  set(has_public FALSE)
  foreach(line ${qel_layer_lines})
    if(line MATCHES "^public ${folder}:(.*)$")
      string(REGEX REPLACE "[ \t]+" ";" public "${CMAKE_MATCH_1}")
      list(REMOVE_ITEM public "")
      set(has_public TRUE)
    endif()
  endforeach()
  set(root ${CMAKE_BINARY_DIR}/include)
  if(has_public)
    qel_stage_headers(${root}/${target} ${folder} ONLY ${public})
    qel_stage_headers(${root}/${target}_internal ${folder} EXCEPT ${public})
    target_include_directories(${target} PUBLIC ${root}/${target}
                                         PRIVATE ${root}/${target}_internal)
    add_library(${target}_internal INTERFACE)
    target_include_directories(${target}_internal INTERFACE ${root}/${target}_internal)
    target_link_libraries(${target}_internal INTERFACE ${target})
  else()
    qel_stage_headers(${root}/${target} ${folder})
    target_include_directories(${target} PUBLIC ${root}/${target})
  endif()
endfunction()
