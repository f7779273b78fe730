// SPDX-License-Identifier: GPL-3.0-or-later
// The one way out for the program's messages: lines for standard output
// and standard error, debug lines that are off unless TESSARINE_DEBUG=1,
// the texts of the libraries, the trace of a failed file operation; and
// one hook that lets tests capture them.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

// Writes `text` as it stands to standard output and flushes it; callers
// make names in it inert (terminal_safe) where they come from files.
void report_stdout(std::string_view text);

// Writes `text` as it stands to standard error and flushes it.
void report_stderr(std::string_view text);

// printf-style line on stderr when the environment has TESSARINE_DEBUG=1,
// shown inert but for the line's own end.
void report_debug(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Whether debug lines are written (read once from the environment).
bool debug_output_enabled();

// While alive, library texts reported on this thread name `file`, the file
// a decode or a write of this thread works on. Scopes nest.
class ReportSubject {
  public:
    explicit ReportSubject(const char *file);
    ~ReportSubject();
    ReportSubject(const ReportSubject &) = delete;
    ReportSubject &operator=(const ReportSubject &) = delete;

  private:
    const char *previous_;
};

// A text a library (`library`, e.g. "JPEG") gives about the file at hand:
// a debug line with the file's name, never a line of its own for the user.
void report_library_text(const char *library, const char *text);

// Writes why an operation on `file` failed as a debug line. The failure
// itself goes back to the caller as a value (Failure): this is only the
// trace of it.
void report_failure(const std::string &file, const std::string &reason);

// The system's text for the error number `error` (strerror), e.g. "No
// space left on device"; empty for 0.
std::string system_reason(int error);

// While alive, what this module would write to standard output or standard
// error, from any thread, is kept here instead; for tests. Captures nest:
// the newest one takes the texts until it ends.
class ReportCapture {
  public:
    ReportCapture();
    ~ReportCapture();
    ReportCapture(const ReportCapture &) = delete;
    ReportCapture &operator=(const ReportCapture &) = delete;

    // The text meant for standard output since the last take, and forgets it.
    std::string take_stdout();
    // The text meant for standard error since the last take, and forgets it.
    std::string take_stderr();

    // Keeps `text` as written to standard output (`error` false) or
    // standard error; called by the module's writers only.
    void keep(bool error, std::string_view text);

  private:
    ReportCapture *previous_;
    std::mutex lock_;  // taken by the writers' threads and by the takes
    std::string stdout_;
    std::string stderr_;
};
