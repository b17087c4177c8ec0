#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace holdout {

// The GL driver sets itself up once per process and keeps what it allocated then until the process
// ends. That is not ours to free, so the leak checker of a sanitizer build is told to look away while
// the video system, the window, the context and the shaders are made, and while a frame is drawn (the
// driver compiles and caches its state lazily on first use). Our own render code holds everything in
// containers and handles, so nothing of ours can leak unseen there.
class DriverSetUp {
public:
    // Written out rather than defaulted even where they do nothing, so a guard object never reads as
    // an unused variable.
    DriverSetUp() { // NOLINT(modernize-use-equals-default)
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverSetUp() { // NOLINT(modernize-use-equals-default)
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    DriverSetUp(const DriverSetUp&) = delete;
    DriverSetUp& operator=(const DriverSetUp&) = delete;
};

} // namespace holdout
