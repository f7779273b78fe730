# SPDX-License-Identifier: GPL-3.0-or-later
# Turns a file into C++ source that holds its bytes, so the program carries
# its pages' stylesheet and script and installs no data files. Run as
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=name -DHEADER=include
#         -P embed_asset.cmake
# The asset's licence line (its first line, when it holds the SPDX tag) is
# the source tree's, not the gallery's: it is left out of the bytes.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
file(READ "${INPUT}" first LIMIT 200)
string(FIND "${first}" "\n" firstEnd)
string(FIND "${first}" "SPDX-License-Identifier" tag)
if(tag GREATER_EQUAL 0 AND firstEnd GREATER tag)
    math(EXPR skip "(${firstEnd} + 1) * 2")
    math(EXPR length "${length} - ${skip}")
    string(SUBSTRING "${hex}" ${skip} ${length} hex)
endif()
# Sixteen bytes a line, for a readable file and a compiler at ease.
string(REGEX REPLACE "(................................)" "\\1\n    " bytes "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
math(EXPR size "${length} / 2")
file(WRITE "${OUTPUT}.new"
"// SPDX-License-Identifier: GPL-3.0-or-later
// Made by cmake/embed_asset.cmake from ${name}; do not edit.
#include \"${HEADER}\"

namespace {
const char kBytes[] = {
    ${bytes}'\\0'};
}  // namespace

std::string_view ${FUNCTION}() {
    return std::string_view(kBytes, ${size});
}
")
# Unchanged bytes keep the file's time, so nothing is compiled again.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
