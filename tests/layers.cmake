# SPDX-License-Identifier: MIT
# No file of a layer includes a header of a layer above it (tools/check/layers.sh).
add_test(NAME LayerIncludes COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check/layers.sh ${CMAKE_SOURCE_DIR})
