// The one reporting path of the core: debug lines that are off unless
// TESSARINE_DEBUG=1, the texts of the libraries, and why a file operation
// failed, kept for the caller's message.
#pragma once

#include <string>

// printf-style line on stderr when the environment has TESSARINE_DEBUG=1.
void debug_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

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

// Records `reason` as why an operation on `file` failed on this thread,
// for the caller's message, and writes it as a debug line. The last one
// reported counts.
void report_failure(const std::string &file, const std::string &reason);

// The reason last reported on this thread, and forgets it; empty when none
// was reported since the last call.
std::string take_failure_reason();

// The system's text for the error number `error` (strerror), e.g. "No
// space left on device"; empty for 0.
std::string system_reason(int error);
