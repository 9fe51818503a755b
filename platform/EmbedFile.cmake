# SPDX-License-Identifier: MIT
# Writes the bytes of INPUT as the body of a C++ array initialiser to OUTPUT, so that a file
# made at build time (the window's icon) can be built into the program:
#   cmake -DINPUT=FILE -DOUTPUT=FILE.inc -P EmbedFile.cmake
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "${bytes}\n")
