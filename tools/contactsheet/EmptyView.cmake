# SPDX-License-Identifier: MIT
# The sheet must refuse content that draws nothing: a copy of the meshes and the texture picture
# in which all three parts of one vehicle (Enemy2, vehicle 3) are empty meshes, which the mesh
# reader accepts. The tool must fail and name the four views of that vehicle, and only those.
#   cmake -DSHEET=<velmora-contactsheet> -DDATA_DIR=<data> -DSCRATCH_DIR=<dir> -P EmptyView.cmake
file(REMOVE_RECURSE ${SCRATCH_DIR})
file(MAKE_DIRECTORY ${SCRATCH_DIR}/bitmaps)
file(COPY ${DATA_DIR}/Meshes DESTINATION ${SCRATCH_DIR})
file(COPY ${DATA_DIR}/bitmaps/Choosetex.bmp DESTINATION ${SCRATCH_DIR}/bitmaps)
foreach(part b w a)
  file(WRITE ${SCRATCH_DIR}/Meshes/Enemy2${part}.wrl
    "#VRML V1.0 ascii\nSeparator {\n  Coordinate3 { point [ ] }\n  IndexedFaceSet { coordIndex [ ] }\n}\n")
endforeach()
execute_process(COMMAND ${SHEET} ${SCRATCH_DIR} ${SCRATCH_DIR}/sheet.png RESULT_VARIABLE result
  OUTPUT_QUIET ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "velmora-contactsheet accepted a vehicle that draws nothing")
endif()
foreach(expected "vehicle 3 Enemy2: nothing drawn" "Enemy2 from behind: nothing drawn"
                 "Enemy2 from the left: nothing drawn" "Enemy2 from above: nothing drawn")
  string(FIND "${errors}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in:\n${errors}")
  endif()
endforeach()
string(REGEX MATCHALL "nothing drawn" empties "${errors}")
list(LENGTH empties emptyCount)
if(NOT emptyCount EQUAL 4)
  message(FATAL_ERROR "expected exactly the four views of Enemy2 to be empty:\n${errors}")
endif()
