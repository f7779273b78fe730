// SPDX-License-Identifier: GPL-3.0-or-later
// Why an operation failed, as a value handed back to the caller: no error
// number left in errno for whoever asks next, no reason kept aside on the
// thread.
#pragma once

#include <string>
#include <utility>
#include <variant>

// The file an operation worked on and why it failed.
struct Failure {
    std::string file;    // as the caller named it
    std::string reason;  // as the user reads it: the system's text or our own
    int error = 0;       // the system's error number behind `reason`; 0 when our own

    bool operator==(const Failure &) const = default;
};

// The failure of `file` with the system's error number `error` (errno),
// its reason the system's text (system_reason).
Failure system_failure(std::string file, int error);

// A value of `T`, or the Failure that stood in its way.
template <typename T>
class Result {
  public:
    // Not explicit: a function returns its value or its failure as it
    // stands.
    Result(T value) : held_(std::move(value)) {}
    Result(Failure failure) : held_(std::move(failure)) {}

    bool ok() const { return held_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    const T &value() const { return std::get<0>(held_); }
    T &value() { return std::get<0>(held_); }
    const T &operator*() const { return value(); }
    T &operator*() { return value(); }
    const T *operator->() const { return &value(); }

    // The failure; only when not ok().
    const Failure &failure() const { return std::get<1>(held_); }

  private:
    std::variant<T, Failure> held_;
};
