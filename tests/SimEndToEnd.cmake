# Whole runs of the game binary on SDL's dummy drivers, in the generated data folder, driven by
# an input script with a fixed seed and checked through the trace (scripts in tests/sim/).
set(SIM_END_TO_END_TESTS SimRaceWait race_wait SimCrashDrive crash_drive)
while(SIM_END_TO_END_TESTS)
  list(POP_FRONT SIM_END_TO_END_TESTS test_name script)
  add_test(NAME ${test_name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sim/${script}.sh $<TARGET_FILE:velmora>
            ${CMAKE_CURRENT_BINARY_DIR}/sim-${script}
    WORKING_DIRECTORY ${VELMORA_DATA_DIR})
  set_tests_properties(${test_name} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    TIMEOUT 300)
endwhile()
