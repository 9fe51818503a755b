# SPDX-License-Identifier: MIT
# The contact sheet (tools/contactsheet): every track piece, the gate beam and the vehicles drawn
# by the game's renderer from the generated data into one PNG. The tool itself fails when a view
# drew nothing but sky; the second test shows that it does.
if(TARGET velmora-contactsheet)
  add_test(NAME ContentContactSheet
    COMMAND ${CMAKE_COMMAND} -DSHEET=$<TARGET_FILE:velmora-contactsheet>
            -DDATA_DIR=${VELMORA_DATA_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/contactsheet.png
            -P ${CMAKE_SOURCE_DIR}/tools/contactsheet/RunSheet.cmake)
  add_test(NAME ContentContactSheetEmptyView
    COMMAND ${CMAKE_COMMAND} -DSHEET=$<TARGET_FILE:velmora-contactsheet>
            -DDATA_DIR=${VELMORA_DATA_DIR} -DSCRATCH_DIR=${CMAKE_CURRENT_BINARY_DIR}/contactsheet-empty
            -P ${CMAKE_SOURCE_DIR}/tools/contactsheet/EmptyView.cmake)
endif()
