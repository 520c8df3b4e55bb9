# Every public header compiles on its own: one generated source per header includes only that
# header (twice, which also checks its include guard), built without precompiled headers so a
# missing include cannot hide behind one. Part of the default build.
function(bw_headers_alone target root consumer)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*.h)
  set(sources "")
  foreach(header ${headers})
    set(source ${CMAKE_BINARY_DIR}/headers_alone/${target}/${header}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
    list(APPEND sources ${source})
  endforeach()
  add_library(${target} OBJECT ${sources})
  # What a user of the library sees (its public include folders and definitions), never its private ones.
  target_link_libraries(${target} PRIVATE ${consumer})
  set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON UNITY_BUILD OFF)
  bw_target_warnings(${target})
endfunction()
