# Refuses GL, SDL, OpenAL, SQLite and Bullet where only the engine's internals may use them: in the
# sources given (the game, the engine's public headers) and in the include folders a game target
# compiles with. Run as a script:
#   cmake -DSOURCE_DIRS="dir;dir" [-DINCLUDE_DIRS_FILE=file] [-DSTAMP=file] -P CheckIncludes.cmake
# Fails with one line per offending include naming the file and the header.
set(platform_headers "^(SDL[^/]*|SDL2/.*|GL/.*|GLES[^/]*/.*|EGL/.*|KHR/.*|epoxy/.*|AL/.*|sqlite3[^/]*|bullet/.*|bt[A-Z][^/]*|LinearMath/.*|BulletCollision/.*|BulletDynamics/.*|BulletSoftBody/.*)$")
set(platform_folders "(SDL2|epoxy|bullet|/AL)$")
set(fix "only the engine's internals (engine/<module>/src) may include GL, SDL, OpenAL, SQLite or Bullet; use the engine's public headers (engine/<module>/include) instead")

set(problems "")
foreach(dir ${SOURCE_DIRS})
  file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.hpp ${dir}/*.cpp ${dir}/*.c)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(include ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+).*" "\\1" header "${include}")
      if(header MATCHES "${platform_headers}")
        string(APPEND problems "${file}: includes <${header}>: ${fix}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(INCLUDE_DIRS_FILE)
  file(STRINGS ${INCLUDE_DIRS_FILE} folders)
  foreach(folder ${folders})
    if(folder MATCHES "${platform_folders}")
      string(APPEND problems "${INCLUDE_DIRS_FILE}: the game compiles with the include folder ${folder}: ${fix}\n")
    endif()
  endforeach()
endif()

if(problems)
  # Printed as they are (an error message would re-wrap the lines), then one failing summary.
  message(NOTICE "${problems}")
  message(FATAL_ERROR "the game must not see GL, SDL, OpenAL, SQLite or Bullet (see above)")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
