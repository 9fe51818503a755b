# Track content (tools/trackgen): the content check on the data the build generated, a second
# generator run that must write the same bytes, the generator's unit tests, and the opponents'
# race over every level.
if(TARGET velmora-trackcheck AND TARGET velmora-trackgen)
  add_test(NAME TrackContentCheck COMMAND velmora-trackcheck ${VELMORA_DATA_DIR})
  add_test(NAME TrackContentRepeatable
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:velmora-trackgen>
            -DDATA_DIR=${VELMORA_DATA_DIR} -DSCRATCH_DIR=${CMAKE_CURRENT_BINARY_DIR}/trackgen-rerun
            -P ${CMAKE_SOURCE_DIR}/tools/trackgen/RerunCompare.cmake)

  add_executable(TrackGenerator ${CMAKE_CURRENT_SOURCE_DIR}/trackgen/TrackGenerator.cpp)
  target_link_libraries(TrackGenerator PRIVATE velmora_trackgen_lib ${VELMORA_GAME_LIBRARIES}
    velmora_platform_recording GTest::gtest GTest::gtest_main)
  gtest_discover_tests(TrackGenerator DISCOVERY_TIMEOUT 60)

  # The opponents race every level on the generated data with the game's own simulation.
  add_executable(TrackRace ${CMAKE_CURRENT_SOURCE_DIR}/trackgen/TrackRace.cpp)
  target_link_libraries(TrackRace PRIVATE ${VELMORA_GAME_LIBRARIES} velmora_platform_recording
    GTest::gtest GTest::gtest_main)
  target_compile_definitions(TrackRace PRIVATE VELMORA_DATA_DIR="${VELMORA_DATA_DIR}")
  gtest_discover_tests(TrackRace DISCOVERY_TIMEOUT 60)
endif()
