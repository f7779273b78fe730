// The per-thread decode stop and the header-only cost estimate.
#include "picture/decode_limits.h"

namespace {

thread_local const std::atomic<bool> *cancel_flag = nullptr;

}  // namespace

DecodeCancelScope::DecodeCancelScope(const std::atomic<bool> *flag) : previous_(cancel_flag) {
    cancel_flag = flag;
}

DecodeCancelScope::~DecodeCancelScope() {
    cancel_flag = previous_;
}

bool decode_cancelled() {
    return cancel_flag != nullptr && cancel_flag->load(std::memory_order_relaxed);
}

PictureCost estimate_picture_cost(const char *) {
    return PictureCost{};
}
