# SPDX-License-Identifier: MIT
# Track content (tools/trackgen): the content check on the data the build generated and on
# fixtures it must refuse, a second generator run that must write the same bytes, and the
# generator's unit tests. The opponents' race over every level is tests/SimOpponentsRace.cpp.
if(TARGET velmora-trackcheck AND TARGET velmora-trackgen)
  add_test(NAME TrackContentCheck COMMAND velmora-trackcheck ${VELMORA_DATA_DIR})
  add_test(NAME TrackContentCheckRefusesTJunctions
    COMMAND ${CMAKE_COMMAND} -DCHECK=$<TARGET_FILE:velmora-trackcheck> -DDATA_DIR=${VELMORA_DATA_DIR}
            -DFIXTURE=${CMAKE_CURRENT_SOURCE_DIR}/trackgen/fixtures/RoadWithTJunctions.wrl
            -DSCRATCH_DIR=${CMAKE_CURRENT_BINARY_DIR}/trackcheck-tjunction
            -P ${CMAKE_CURRENT_SOURCE_DIR}/trackgen/RefusesTJunctions.cmake)
  add_test(NAME TrackContentCheckRefusesBadMarksAndLandmarks
    COMMAND ${CMAKE_COMMAND} -DCHECK=$<TARGET_FILE:velmora-trackcheck> -DDATA_DIR=${VELMORA_DATA_DIR}
            -DSCRATCH_DIR=${CMAKE_CURRENT_BINARY_DIR}/trackcheck-marks-landmarks
            -P ${CMAKE_CURRENT_SOURCE_DIR}/trackgen/RefusesBadMarksAndLandmarks.cmake)
  add_test(NAME TrackContentRepeatable
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:velmora-trackgen>
            -DDATA_DIR=${VELMORA_DATA_DIR} -DSCRATCH_DIR=${CMAKE_CURRENT_BINARY_DIR}/trackgen-rerun
            -P ${CMAKE_SOURCE_DIR}/tools/trackgen/RerunCompare.cmake)

  add_executable(TrackGenerator ${CMAKE_CURRENT_SOURCE_DIR}/trackgen/TrackGenerator.cpp)
  target_link_libraries(TrackGenerator PRIVATE velmora_trackgen_lib velmora_trackcheck_lib ${VELMORA_GAME_LIBRARIES}
    velmora_platform_recording GTest::gtest GTest::gtest_main)
  gtest_discover_tests(TrackGenerator DISCOVERY_TIMEOUT 60)
endif()
