# SPDX-License-Identifier: MIT
# The install: `cmake --install` into a temporary folder with DESTDIR, the layout checked, and the
# installed game run headless from folders that hold no data, and its menu starting the
# installed movie program (tests/install/install_run.sh).
add_test(NAME Install
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/install_run.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
          ${VELMORA_DATA_DIR} ${CMAKE_CURRENT_BINARY_DIR}/install-run ${PROJECT_VERSION})
set_tests_properties(Install PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
  TIMEOUT 300)
