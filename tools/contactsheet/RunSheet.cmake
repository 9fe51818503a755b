# SPDX-License-Identifier: MIT
# Runs the contact sheet on a data folder and checks that it succeeded and wrote a PNG.
#   cmake -DSHEET=<velmora-contactsheet> -DDATA_DIR=<data> -DOUT=<file.png> -P RunSheet.cmake
file(REMOVE ${OUT})
execute_process(COMMAND ${SHEET} ${DATA_DIR} ${OUT} RESULT_VARIABLE result
  OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "velmora-contactsheet failed (${result}):\n${errors}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "velmora-contactsheet succeeded but wrote no ${OUT}")
endif()
file(READ ${OUT} signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${OUT} is not a PNG (starts with ${signature})")
endif()
