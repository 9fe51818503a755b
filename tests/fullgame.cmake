# A whole game of the game binary on SDL's dummy drivers, from the start-up picture to the
# prize picture, the races driven by the autopilot (tests/app/full_game.sh).
add_test(NAME FullGame
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/full_game.sh $<TARGET_FILE:velmora>
          ${CMAKE_CURRENT_BINARY_DIR}/app-full_game
  WORKING_DIRECTORY ${VELMORA_DATA_DIR})
set_tests_properties(FullGame PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
  TIMEOUT 600)
