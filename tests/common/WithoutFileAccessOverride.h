#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Takes from the process, for its lifetime, the powers that let root read and write files
// regardless of their permission bits (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so that a file
// with mode 000 cannot be read even when the tests run as root. They stay in the permitted set
// and come back at the end. active() is false when they could not be taken away; a process
// without them has nothing to take and is active at once.
class WithoutFileAccessOverride
{
public:
    WithoutFileAccessOverride()
    {
        mHeader.version = _LINUX_CAPABILITY_VERSION_3;
        mHeader.pid = 0;
        if (::syscall(SYS_capget, &mHeader, mPrevious) != 0)
            return;
        __user_cap_data_struct lowered[2] = {mPrevious[0], mPrevious[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        mChanged = ::syscall(SYS_capset, &mHeader, lowered) == 0;
        mActive = mChanged;
    }
    ~WithoutFileAccessOverride()
    {
        if (mChanged)
            ::syscall(SYS_capset, &mHeader, mPrevious);
    }
    WithoutFileAccessOverride(const WithoutFileAccessOverride&) = delete;
    WithoutFileAccessOverride& operator=(const WithoutFileAccessOverride&) = delete;

    bool active() const { return mActive; }

private:
    __user_cap_header_struct mHeader{};
    __user_cap_data_struct mPrevious[2]{};
    bool mChanged = false;
    bool mActive = false;
};
