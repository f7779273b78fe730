// SPDX-License-Identifier: GPL-3.0-or-later
// A private runtime directory for sessions that name none (a console login).
#pragma once

// When XDG_RUNTIME_DIR is unset, points it at <temp>/runtime-<user>,
// made with mode 0700 when missing: the place Qt would fall back to, taken
// quietly. A path there that is not our own private directory is left
// alone (Qt then reports it). Call before the QApplication is made.
void ensure_runtime_dir();
