# SPDX-License-Identifier: MIT
# The content check must refuse a landmark that stands in the flyable band and a marking that
# lies off the road: a copy of the generated data in which the square corner's pylon
# (Kurve02_0, at x -260, z -260) reaches down to 60 above the floor instead of standing on the
# wall top at 80, and the plain straight's (Gerade01_0) edge line on the -z side is moved 20
# units onto the wall. The check must fail and name both faults.
#   cmake -DCHECK=<velmora-trackcheck> -DDATA_DIR=<data> -DSCRATCH_DIR=<dir> -P ...
file(REMOVE_RECURSE ${SCRATCH_DIR})
file(COPY ${DATA_DIR}/Meshes ${DATA_DIR}/courses ${DATA_DIR}/levels DESTINATION ${SCRATCH_DIR})

# Replaces every `from` in a mesh of the copy by `to`; the mesh must hold it.
function(replace_in mesh from to)
  file(READ ${SCRATCH_DIR}/Meshes/${mesh} text)
  string(FIND "${text}" "${from}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${mesh} does not hold \"${from}\": the fixture no longer fits the data")
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
  file(WRITE ${SCRATCH_DIR}/Meshes/${mesh} "${text}")
endfunction()

foreach(corner "-268 0 -268," "-268 0 -252," "-252 0 -268," "-252 0 -252,")
  string(REPLACE " 0 " " -20 " lowered "${corner}")
  replace_in(Kurve02g_0.wrl "${corner}" "${lowered}")
endforeach()
replace_in(Gerade01g_0.wrl "-79.75 -150," "-79.75 -170,")
replace_in(Gerade01g_0.wrl "-79.75 -144," "-79.75 -164,")

execute_process(COMMAND ${CHECK} ${SCRATCH_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR
    "velmora-trackcheck accepted a pylon in the band and a marking off the road:\n${output}")
endif()
foreach(expected "faults of the faces above the flyable band, first: a face reaches from inside the flyable band"
                 "Gerade01_0: 1 markings off the road")
  string(FIND "${output}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in:\n${output}")
  endif()
endforeach()
