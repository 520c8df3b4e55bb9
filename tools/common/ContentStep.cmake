# bw_content_step(NAME <target> TOOL <executable target> COMMENT <text> ARGS <args...> [DEPENDS <files...>])
# Runs TOOL with ARGS whenever the tool (or a file in DEPENDS) changes, and hangs the step on the
# `content` target the program depends on.
function(bw_content_step)
  cmake_parse_arguments(STEP "" "NAME;TOOL;COMMENT" "ARGS;DEPENDS" ${ARGN})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${STEP_NAME}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${STEP_TOOL} ${STEP_ARGS}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${STEP_TOOL} ${STEP_DEPENDS}
    COMMENT "${STEP_COMMENT}"
    VERBATIM)
  add_custom_target(${STEP_NAME} DEPENDS ${stamp})
  if(NOT TARGET content)
    add_custom_target(content)
  endif()
  add_dependencies(content ${STEP_NAME})
endfunction()
