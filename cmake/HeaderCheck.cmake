# Every public header compiles on its own: one generated source per header includes only that
# header (twice, which also checks its include guard). The only precompiled header is the standard
# library and glm: they are three quarters of each compile and the check is about our own headers,
# which are never precompiled here, so a missing include of one of ours cannot hide behind it (a
# missing standard include can, as it often does behind another standard header anyway). Part of
# the default build.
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
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  # The first check's precompiled header serves them all.
  get_property(first GLOBAL PROPERTY BW_HEADERS_ALONE_PCH)
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    set_property(GLOBAL PROPERTY BW_HEADERS_ALONE_PCH ${target})
    target_precompile_headers(${target} PRIVATE
      <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <cstddef> <cstdint> <cstring> <deque>
      <exception> <functional> <initializer_list> <limits> <map> <memory> <optional> <set> <span>
      <stdexcept> <string> <string_view> <tuple> <type_traits> <typeindex> <typeinfo> <unordered_map>
      <unordered_set> <utility> <variant> <vector> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)
  endif()
  bw_target_warnings(${target})
endfunction()
