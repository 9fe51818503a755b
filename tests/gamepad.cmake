# SPDX-License-Identifier: MIT
# The whole game played with SDL's virtual game controller alone (tests/gamepad/PadGame.cpp): the
# game's code on the real SDL layer, run in the generated data folder on the dummy drivers.
add_executable(PadGame ${CMAKE_CURRENT_SOURCE_DIR}/gamepad/PadGame.cpp)
target_link_libraries(PadGame PRIVATE ${VELMORA_GAME_LIBRARIES} velmora_platform_sdl GTest::gtest GTest::gtest_main)
target_compile_definitions(PadGame PRIVATE VELMORA_DATA_DIR="${VELMORA_DATA_DIR}")
add_dependencies(PadGame velmora_data)
add_test(NAME PadGame COMMAND PadGame WORKING_DIRECTORY ${VELMORA_DATA_DIR})
set_tests_properties(PadGame PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
  TIMEOUT 120)
