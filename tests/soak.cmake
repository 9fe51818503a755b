# SPDX-License-Identifier: MIT
# The soak (tests/soak/soak.sh): the game binary driven through every screen by the random
# input script of tools/monkey, checked for a clean end, sanitizer reports, the screens it
# reached and resident memory after start-up. Here a short run; the long one is a command in
# the README.
if(TARGET velmora-monkey)
  add_test(NAME Soak
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/soak/soak.sh $<TARGET_FILE:velmora>
            $<TARGET_FILE:velmora-monkey> ${CMAKE_CURRENT_BINARY_DIR}/soak 3000
    WORKING_DIRECTORY ${VELMORA_DATA_DIR})
  set_tests_properties(Soak PROPERTIES TIMEOUT 900)
endif()
