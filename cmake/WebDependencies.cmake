# The WebAssembly build's libraries (emscripten; scripts/setup-web.sh builds them from Debian's
# source packages into BW_WEB_SYSROOT). The same target names as the desktop build's, so no
# CMakeLists.txt below this one knows which build it is in.
if(NOT BW_WEB_SYSROOT)
  message(FATAL_ERROR "The web build needs -DBW_WEB_SYSROOT=<folder> (scripts/setup-web.sh makes it; `make web` passes it)")
endif()
set(sys ${BW_WEB_SYSROOT})

function(bw_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(L_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}")
    # Third-party headers are system headers, as on the desktop.
    set_target_properties(${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${L_INCLUDES}")
  endif()
  set(libs "")
  foreach(l ${L_LIBS})
    list(APPEND libs ${sys}/lib/${l})
  endforeach()
  list(APPEND libs ${L_LINK})
  if(libs)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
  endif()
  if(L_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${L_OPTIONS}")
  endif()
endfunction()

# Headers emscripten's libc++ 13 lacks under their C++20 names.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)

bw_web_library(SDL2::SDL2 INCLUDES ${sys}/include/SDL2 LIBS libSDL2.a)
# GL comes from emscripten's GLES 3 headers and its WebGL 2 library (no loader).
bw_web_library(PkgConfig::EPOXY LINK "-sUSE_WEBGL2=1;-sFULL_ES3=1;-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
bw_web_library(PkgConfig::STB INCLUDES "${sys}/include/stb;${sys}/include" LINK bw_stb_implementations)
bw_web_library(PkgConfig::BULLET INCLUDES ${sys}/include/bullet
  LIBS libBulletSoftBody.a libBulletDynamics.a libBulletCollision.a libLinearMath.a)
bw_web_library(PkgConfig::SNDFILE INCLUDES ${sys}/include LIBS libsndfile.a)
bw_web_library(PkgConfig::GLU INCLUDES ${sys}/include LIBS libGLU.a)
# OpenAL is emscripten's own, over WebAudio.
bw_web_library(OpenAL::OpenAL LINK -lopenal)
bw_web_library(SQLite::SQLite3 INCLUDES ${sys}/include LIBS libsqlite3.a)
bw_web_library(nlohmann_json::nlohmann_json INCLUDES ${sys}/include)
bw_web_library(glm::glm INCLUDES ${sys}/include)
bw_web_library(Threads::Threads)
if(BW_BUILD_TESTS)
  bw_web_library(GTest::gtest INCLUDES ${sys}/include LIBS libgtest.a)
  bw_web_library(GTest::gtest_main INCLUDES ${sys}/include LIBS libgtest_main.a libgtest.a)
  bw_web_library(GTest::gmock INCLUDES ${sys}/include LIBS libgmock.a libgtest.a)
  bw_web_library(GTest::gmock_main INCLUDES ${sys}/include LIBS libgmock_main.a libgmock.a libgtest.a)
endif()

# Debian's libstb holds the implementations on the desktop; here they are compiled once.
file(WRITE ${CMAKE_BINARY_DIR}/stb_implementations.c [=[
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
]=])
add_library(bw_stb_implementations STATIC ${CMAKE_BINARY_DIR}/stb_implementations.c)
target_include_directories(bw_stb_implementations SYSTEM PRIVATE ${sys}/include/stb)
set_target_properties(bw_stb_implementations PROPERTIES UNITY_BUILD OFF)
