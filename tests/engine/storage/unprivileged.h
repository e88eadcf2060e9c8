#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace eng::storage_test {

// Permission bits bind root too while this lives: it drops the capabilities that override file
// permissions from the effective set (they stay permitted and come back at the end), so a test
// run as root still meets an unreadable file or a read-only folder.
class Unprivileged {
public:
    Unprivileged() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            dropped[0].effective &= ~(1u << cap);
        active_ = ::syscall(SYS_capset, &header_, dropped) == 0;
    }
    ~Unprivileged() {
        if (active_) ::syscall(SYS_capset, &header_, saved_);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

}  // namespace eng::storage_test
