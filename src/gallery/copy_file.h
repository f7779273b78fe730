// Byte-for-byte copy of a source picture into the gallery.
#pragma once

// Copies `source` to `target`, replacing what was at `target`. The kernel
// copies the bytes (copy_file_range), with a buffered copy where it cannot
// (across some file systems). Returns 0 when copied, MSG_CANNOT_FIND_SOURCE
// when `source` cannot be opened or is no regular file (a FIFO, a device),
// MSG_CANNOT_WRITE_DESTINATION when `target`
// cannot be created or written (a partial target is removed then). The
// reason of a failure is reported (take_failure_reason).
int CopyFile(const char *source, const char *target);
