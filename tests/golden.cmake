# SPDX-License-Identifier: MIT
# The sameness check: whole runs of the game binary whose traces and frame hashes must match the
# expected files in tests/golden/expected/ (see tests/golden/README.md; regenerate them with
# tests/golden/regenerate.sh BUILD when a change alters the game on purpose).
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/golden/runs.txt golden_runs REGEX "^[a-z]")
foreach(line ${golden_runs})
  string(REGEX MATCH "^[a-z0-9_]+" run ${line})
  add_test(NAME Golden.${run}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/golden/compare.sh $<TARGET_FILE:velmora>
            ${CMAKE_CURRENT_BINARY_DIR}/golden ${run}
    WORKING_DIRECTORY ${VELMORA_DATA_DIR})
  set_tests_properties(Golden.${run} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/no-settings"
    TIMEOUT 300)
endforeach()
