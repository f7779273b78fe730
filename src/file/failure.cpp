// SPDX-License-Identifier: GPL-3.0-or-later
// Failures with the system's reason.
#include "file/failure.h"

#include "file/report.h"

Failure system_failure(std::string file, int error) {
    return Failure{std::move(file), system_reason(error), error};
}
