// Debug lines on stderr, switched on by TESSARINE_DEBUG=1.
#include "file/debug_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}
