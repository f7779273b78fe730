// Replacing a settings file so that a failed write never damages the old one.
#pragma once

#include <string>
#include <string_view>

// Writes `bytes` as the whole content of `path`: first into a new temporary
// file in the same directory, flushed to the disk, then renamed over `path`
// in one step. An existing file keeps its permissions; a symbolic link at
// `path` stays a link and its target file is replaced. Returns false, and
// leaves any old file exactly as it was and no temporary file behind, when
// any step fails (no such directory, no permission, a full disk).
bool replaceFileContents(const std::string &path, std::string_view bytes);
