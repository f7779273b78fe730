// The debug output: diagnostic lines that are off unless TESSARINE_DEBUG=1.
#pragma once

// printf-style line on stderr when the environment has TESSARINE_DEBUG=1.
void debug_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Whether debug lines are written (read once from the environment).
bool debug_output_enabled();
