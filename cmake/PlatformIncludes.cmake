# The game never sees GL, SDL, OpenAL, SQLite or Bullet: every build checks that no game source and
# no public engine header includes one, and that none of their include folders reaches the game
# target (see CheckIncludes.cmake). A wrong include fails the build with the file and the fix.
set(BW_CHECK_INCLUDES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckIncludes.cmake)
set(game_include_dirs ${CMAKE_BINARY_DIR}/game_include_dirs.txt)
file(GENERATE OUTPUT ${game_include_dirs}
     CONTENT "$<JOIN:$<TARGET_PROPERTY:game,INCLUDE_DIRECTORIES>,\n>\n")
file(GLOB_RECURSE checked_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/engine/*/include/*.h)
string(JOIN "$<SEMICOLON>" engine_public_dirs ${BW_ENGINE_PUBLIC_DIRS})
set(platform_includes_stamp ${CMAKE_BINARY_DIR}/platform_includes.stamp)
add_custom_command(
  OUTPUT ${platform_includes_stamp}
  COMMAND ${CMAKE_COMMAND}
          "-DSOURCE_DIRS=${CMAKE_SOURCE_DIR}/game$<SEMICOLON>${engine_public_dirs}"
          -DINCLUDE_DIRS_FILE=${game_include_dirs} -DSTAMP=${platform_includes_stamp}
          -P ${BW_CHECK_INCLUDES_SCRIPT}
  DEPENDS ${checked_sources} ${game_include_dirs} ${BW_CHECK_INCLUDES_SCRIPT}
  COMMENT "Checking that the game includes no GL, SDL, OpenAL, SQLite or Bullet header"
  VERBATIM)
add_custom_target(platform_includes_check ALL DEPENDS ${platform_includes_stamp})
