// SPDX-License-Identifier: GPL-3.0-or-later
// The number of files the process may hold open, raised for deep trees.
#pragma once

// Raises the soft limit of open files towards the hard one, up to what a
// run over the deepest album tree holds (a few descriptors a level): the
// usual soft limit of 1024 cuts such a tree at about 128 levels. Leaves the
// limit as it is when it is higher already or cannot be raised. Call once
// at start-up, before any thread.
void raise_open_files_limit();
