#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <utility>

// A fixed, ordered list of named steps. The order is the order of the enumeration; each step
// gets its work assigned by whoever owns it, so a feature added later plugs its step in at its
// place without reordering anything. A step without work is skipped.
//
// Step must be an enum class whose last enumerator is Count.
template <typename Step> class TStepSequence
{
public:
    using Work = std::function<void()>;

    void setStep(Step step, Work work) { mWork[index(step)] = std::move(work); }
    bool hasStep(Step step) const { return static_cast<bool>(mWork[index(step)]); }

    // Runs every assigned step in order, on the calling thread.
    void run() const
    {
        for (const Work& work : mWork) {
            if (work)
                work();
        }
    }

private:
    static constexpr std::size_t index(Step step) { return static_cast<std::size_t>(step); }
    std::array<Work, static_cast<std::size_t>(Step::Count)> mWork;
};
