# Warnings for our own targets only; third-party headers are included as system headers.
function(bw_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wno-missing-field-initializers)
  if(EMSCRIPTEN)
    # Clang's own warnings beyond GCC's, for code GCC accepts: the desktop build (GCC, warnings as
    # errors) is the one that keeps the code clean; EM_ASM's $0 and the coroutine header of libc++
    # 13 are the web build's own.
    target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension -Wno-deprecated-experimental-coroutine
      -Wno-potentially-evaluated-expression -Wno-unused-private-field -Wno-for-loop-analysis)
  endif()
  if(BW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
