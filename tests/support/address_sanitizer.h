// SPDX-License-Identifier: GPL-3.0-or-later
// Whether this test program was built with AddressSanitizer: its shadow
// memory and quarantine swell resident sizes, and its allocator aborts on a
// huge request where the plain one fails it, so tests of either skip then.
#pragma once

namespace test_support {

constexpr bool under_address_sanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

}  // namespace test_support
