# SPDX-License-Identifier: MIT
# The content check must refuse a T-junction, inside a mesh and across the seam of two pieces:
# a copy of the generated data in which the straight's road (Gerade01_0) has one of its 160 x 160
# squares laid as four 80 x 80 squares, whose corners then lie inside the edges of the large
# squares beside them, of the kerb along the wall, and of the next straight's road across the
# border. The check must fail and name both faults.
#   cmake -DCHECK=<velmora-trackcheck> -DDATA_DIR=<data> -DFIXTURE=<mesh> -DSCRATCH_DIR=<dir> -P ...
file(REMOVE_RECURSE ${SCRATCH_DIR})
file(COPY ${DATA_DIR}/Meshes ${DATA_DIR}/courses ${DATA_DIR}/levels DESTINATION ${SCRATCH_DIR})
file(COPY_FILE ${FIXTURE} ${SCRATCH_DIR}/Meshes/Gerade01_0.wrl)
execute_process(COMMAND ${CHECK} ${SCRATCH_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "velmora-trackcheck accepted a road with T-junctions:\n${output}")
endif()
foreach(expected "Gerade01_0: 3 T-junctions" "seams between pieces with T-junctions, first Gerade01_0")
  string(FIND "${output}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in:\n${output}")
  endif()
endforeach()
string(REGEX MATCHALL "FAULT:" faults "${output}")
list(LENGTH faults faultCount)
if(NOT faultCount EQUAL 2)
  message(FATAL_ERROR "expected only the two T-junction faults:\n${output}")
endif()
