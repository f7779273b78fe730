// SPDX-License-Identifier: GPL-3.0-or-later
// The one-line progress bar of tessarine-cli on a terminal.
#pragma once

#include <string>

// The bar text after `done` of `total` pictures: a bar, "done / total" and
// the percentage, e.g. "[#####.....]  5 / 10  50%".
std::string progress_line(int done, int total);

// Draws progress_line over itself on standard error (through the report
// module), and keeps messages printed meanwhile on lines of their own.
class ProgressBar {
  public:
    // `enabled` false makes every call do nothing but print messages.
    explicit ProgressBar(bool enabled) : enabled_(enabled) {}

    void show(int done, int total);
    // Prints `text` on a line of its own, escaped as every line of the CLI
    // (terminal_safe); the bar is drawn again next time.
    void message(const std::string &text);
    // Ends the bar's line.
    void finish();

  private:
    bool enabled_;
    bool drawn_ = false;
};
