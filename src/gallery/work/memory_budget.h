// SPDX-License-Identifier: GPL-3.0-or-later
// The memory the picture threads of a run may hold together, by default
// sized from the machine's memory and the process's cgroup limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The largest default budget: 2 GB.
inline constexpr uint64_t kMaxDefaultMemoryBudget = 2ULL << 30;

// The default budget from the machine's figures: a quarter of the physical
// memory or of the cgroup limit (none when absent), whichever is less, at
// most kMaxDefaultMemoryBudget and at least 1 byte.
uint64_t memory_budget_from(uint64_t physicalBytes, std::optional<uint64_t> cgroupLimit);

// The tightest memory.max of the cgroup v2 that `procSelfCgroup` (the text
// of /proc/self/cgroup) names and of every cgroup above it, read under
// `cgroupRoot` (/sys/fs/cgroup). None when every one of them says "max",
// when the text names no cgroup v2 or when nothing can be read.
std::optional<uint64_t> cgroup_memory_limit(const std::string &procSelfCgroup,
                                            const std::string &cgroupRoot);

// The default budget of this process, read from /proc and /sys each time.
uint64_t default_memory_budget();
