# SPDX-License-Identifier: MIT
# Every global declared extern in a header X.h is defined in X.cpp (tools/check/externs.sh).
add_test(NAME ExternDefinitions COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check/externs.sh ${CMAKE_SOURCE_DIR})
