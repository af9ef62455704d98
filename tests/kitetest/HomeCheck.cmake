# The home folder every test runs with: "setup" leaves it empty, "check" fails naming what a test
# left in it (a save or settings written where the player's would be).
#   cmake -DHOME_DIR=<folder> -DMODE=setup|check -P HomeCheck.cmake
if(NOT HOME_DIR OR NOT MODE)
  message(FATAL_ERROR "HOME_DIR and MODE are required")
endif()

if(MODE STREQUAL "setup")
  file(REMOVE_RECURSE "${HOME_DIR}")
  file(MAKE_DIRECTORY "${HOME_DIR}")
elseif(MODE STREQUAL "check")
  if(NOT IS_DIRECTORY "${HOME_DIR}")
    message(FATAL_ERROR "the tests' home folder ${HOME_DIR} is gone")
  endif()
  file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE "${HOME_DIR}" "${HOME_DIR}/*")
  if(found)
    list(SORT found)
    list(JOIN found "\n  " listing)
    message(FATAL_ERROR "tests wrote into their home folder ${HOME_DIR}:\n  ${listing}")
  endif()
  message(STATUS "the tests' home folder ${HOME_DIR} is empty")
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
