// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that stop a run the way Ctrl-C does, for both programs.
#pragma once

#include <signal.h>

#include <array>

// Besides the usual three, the ones whose default action ends the process
// at once: a stray `kill -USR1`, an `alarm()` left by a wrapper or a
// Ctrl-\ would otherwise end a run mid-file with no word, leaving a
// temporary file for the next run to sweep. Each goes through the one stop
// path instead: the pictures in hand are finished and the pages closed.
inline constexpr std::array<int, 7> kStopSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT,
                                                    SIGUSR1, SIGUSR2, SIGALRM};
