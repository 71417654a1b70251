#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform::FileKeeper::Testing {

/// For its life the calling thread is held to file permissions as every other user is, so that a test of an item
/// without permission gives the same answer when the tests run as root: the capabilities that let root read, write
/// and search every item leave the thread's effective set, and come back when the object goes. Capabilities belong
/// to a thread; the process's other threads keep theirs. A user without those capabilities is left as it is.
class ScopedFilePermissionChecks {
public:
    ScopedFilePermissionChecks() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ScopedFilePermissionChecks() {
        if (lowered_) {
            ::syscall(SYS_capset, &header_, saved_);
        }
    }
    ScopedFilePermissionChecks(const ScopedFilePermissionChecks&) = delete;
    ScopedFilePermissionChecks& operator=(const ScopedFilePermissionChecks&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

} // namespace Platform::FileKeeper::Testing
