# SPDX-License-Identifier: MIT
# The media check (tests/media.cpp) runs the generator itself and reads the data folder the
# build wrote, so it needs both.
if(TARGET media AND TARGET velmora-mediagen)
  add_dependencies(media velmora_media)
  target_compile_definitions(media PRIVATE MEDIAGEN_PATH="$<TARGET_FILE:velmora-mediagen>"
    VELMORA_FONT_DIR="${VELMORA_FONT_DIR}")
endif()
