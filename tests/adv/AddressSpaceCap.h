#pragma once
// Should native allocations go unbounded again, a test must fail rather than take the machine's
// memory: the address space is capped while a cap lives. Under the address sanitizer, which needs
// a vast address space, the largest single allocation is capped instead (RunawayScriptTest.cpp
// sets it for the whole program).

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define SORNEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORNEL_ASAN 1
#endif
#endif

namespace advtest {

class AddressSpaceCap {
public:
    // At four GiB.
    AddressSpaceCap() { Cap(rlim_t{4} << 30); }
    // At what is mapped now and `extra` bytes more.
    explicit AddressSpaceCap(std::size_t extra) {
        unsigned long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        if (pages > 0) Cap(static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + extra);
    }
    ~AddressSpaceCap() {
        if (set_) ::setrlimit(RLIMIT_AS, &old_);
    }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    void Cap([[maybe_unused]] rlim_t bytes) {
#ifndef SORNEL_ASAN
        if (::getrlimit(RLIMIT_AS, &old_) != 0) return;
        rlimit capped = old_;
        capped.rlim_cur = std::min<rlim_t>(old_.rlim_cur, bytes);
        set_ = ::setrlimit(RLIMIT_AS, &capped) == 0;
#endif
    }

    rlimit old_{};
    bool set_ = false;
};

}  // namespace advtest
