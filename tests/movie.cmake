# SPDX-License-Identifier: MIT
# The movie program on SDL's dummy drivers, on its own and started from the game's menu
# (tests/app/movie.sh).
if(TARGET velmora-movie)
  add_test(NAME Movie
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/movie.sh $<TARGET_FILE:velmora-movie>
            $<TARGET_FILE:velmora> ${CMAKE_CURRENT_BINARY_DIR}/movie
    WORKING_DIRECTORY ${VELMORA_DATA_DIR})
  set_tests_properties(Movie PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    TIMEOUT 300)
endif()
