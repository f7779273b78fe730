// SPDX-License-Identifier: GPL-3.0-or-later
// Lines on standard output and standard error (or into a test's capture),
// debug lines switched on by TESSARINE_DEBUG=1, and the failure reasons
// each thread keeps for its caller.
#include "file/report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "file/terminal_text.h"

namespace {

thread_local const char *reportSubject = nullptr;

// Guards the capture in place: a worker's line and a capture's end never
// cross, and lines of two threads are never mixed within a line.
std::mutex outputLock;
ReportCapture *activeCapture = nullptr;

void write_out(bool error, std::string_view text) {
    const std::lock_guard<std::mutex> hold(outputLock);
    if (activeCapture != nullptr) {
        activeCapture->keep(error, text);
        return;
    }
    std::FILE *stream = error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

void report_stdout(std::string_view text) {
    write_out(false, text);
}

void report_stderr(std::string_view text) {
    write_out(true, text);
}

ReportCapture::ReportCapture() {
    const std::lock_guard<std::mutex> hold(outputLock);
    previous_ = activeCapture;
    activeCapture = this;
}

ReportCapture::~ReportCapture() {
    const std::lock_guard<std::mutex> hold(outputLock);
    activeCapture = previous_;
}

std::string ReportCapture::take_stdout() {
    const std::lock_guard<std::mutex> hold(lock_);
    std::string text;
    text.swap(stdout_);
    return text;
}

std::string ReportCapture::take_stderr() {
    const std::lock_guard<std::mutex> hold(lock_);
    std::string text;
    text.swap(stderr_);
    return text;
}

void ReportCapture::keep(bool error, std::string_view text) {
    const std::lock_guard<std::mutex> hold(lock_);
    (error ? stderr_ : stdout_).append(text);
}

bool debug_output_enabled() {
    static const bool enabled = [] {
        const char *value = std::getenv("TESSARINE_DEBUG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

void report_debug(const char *format, ...) {
    if (!debug_output_enabled()) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(line.data(), line.size() + 1, format, arguments);
    }
    va_end(arguments);
    // Debug lines carry file names and library texts: shown inert, only
    // the line's own end stays a newline.
    const bool ended = !line.empty() && line.back() == '\n';
    if (ended) {
        line.pop_back();
    }
    std::string shown = terminal_safe(line);
    if (ended) {
        shown += '\n';
    }
    report_stderr(shown);
}

ReportSubject::ReportSubject(const char *file) : previous_(reportSubject) {
    reportSubject = file;
}

ReportSubject::~ReportSubject() {
    reportSubject = previous_;
}

void report_library_text(const char *library, const char *text) {
    if (reportSubject != nullptr) {
        report_debug("%s: %s: %s\n", library, reportSubject, text);
    } else {
        report_debug("%s: %s\n", library, text);
    }
}

void report_failure(const std::string &file, const std::string &reason) {
    report_debug("%s: %s\n", file.c_str(), reason.c_str());
}

std::string system_reason(int error) {
    if (error == 0) {
        return std::string();
    }
    return std::generic_category().message(error);
}
