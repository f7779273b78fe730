// Debug lines on stderr, switched on by TESSARINE_DEBUG=1, and the failure
// reasons each thread keeps for its caller.
#include "file/debug_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "file/terminal_text.h"

namespace {

// Library texts and failure reports both end in debug_printf, which does nothing unless the switch
// is on. Two thread-local values carry the context: the subject that a ReportSubject scope sets
// for library texts, and the reason that report_failure stores, even with debug lines off, until
// take_failure_reason empties it.
thread_local const char *reportSubject = nullptr;
thread_local std::string lastFailureReason;

}  // namespace

bool debug_output_enabled() {
    static const bool enabled = [] {
        const char *value = std::getenv("TESSARINE_DEBUG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void debug_printf(const char *format, ...) {
    if (!debug_output_enabled()) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    // vsnprintf uses up the list it is given, so measuring works on a copy and `arguments` stays
    // fresh for the writing pass.
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        // The limit counts the closing NUL: "abc\n" measures 4 and is written with limit 5, the
        // NUL landing on the string's own terminator.
        std::vsnprintf(line.data(), line.size() + 1, format, arguments);
    }
    va_end(arguments);
    // Debug lines carry file names and library texts: shown inert, only
    // the line's own end stays a newline.
    const bool ended = !line.empty() && line.back() == '\n';
    if (ended) {
        line.pop_back();
    }
    std::fprintf(stderr, "%s%s", terminal_safe(line).c_str(), ended ? "\n" : "");
}

// Only the pointer is kept, so `file` must outlive the scope.
ReportSubject::ReportSubject(const char *file) : previous_(reportSubject) {
    reportSubject = file;
}

ReportSubject::~ReportSubject() {
    reportSubject = previous_;
}

void report_library_text(const char *library, const char *text) {
    if (reportSubject != nullptr) {
        debug_printf("%s: %s: %s\n", library, reportSubject, text);
    } else {
        debug_printf("%s: %s\n", library, text);
    }
}

void report_failure(const std::string &file, const std::string &reason) {
    lastFailureReason = reason;
    debug_printf("%s: %s\n", file.c_str(), reason.c_str());
}

std::string take_failure_reason() {
    std::string reason;
    reason.swap(lastFailureReason);
    return reason;
}

std::string system_reason(int error) {
    if (error == 0) {
        return std::string();
    }
    return std::generic_category().message(error);
}
