# SPDX-License-Identifier: MIT
# cmake -DGENERATOR=... -DDATA_DIR=... -DSCRATCH_DIR=... -P RerunCompare.cmake
# Runs the track generator once more into a scratch folder and requires every file it writes
# to equal, byte for byte, the one the build wrote into the data folder.
file(REMOVE_RECURSE ${SCRATCH_DIR})
execute_process(COMMAND ${GENERATOR} ${SCRATCH_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "velmora-trackgen failed: ${result}")
endif()
file(GLOB_RECURSE written RELATIVE ${SCRATCH_DIR} ${SCRATCH_DIR}/*)
list(LENGTH written count)
if(NOT count EQUAL 115)
  message(FATAL_ERROR "velmora-trackgen wrote ${count} files, not 73 meshes, 37 graphs and 5 levels")
endif()
foreach(name ${written})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH_DIR}/${name} ${DATA_DIR}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} differs between two runs of the generator")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH_DIR})
message(STATUS "all ${count} track files are the same on a second run")
