# Whole runs of the game binary on SDL's dummy drivers, in the generated data folder, driven by
# an input script and checked through the trace and the captured frames (scripts in tests/app/).
set(APP_END_TO_END_TESTS AppScreenFlow screen_flow AppStartupFrames startup_frames)
while(APP_END_TO_END_TESTS)
  list(POP_FRONT APP_END_TO_END_TESTS test_name script)
  add_test(NAME ${test_name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/app/${script}.sh $<TARGET_FILE:velmora>
            ${CMAKE_CURRENT_BINARY_DIR}/app-${script}
    WORKING_DIRECTORY ${VELMORA_DATA_DIR})
  set_tests_properties(${test_name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    TIMEOUT 120)
endwhile()
