#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

// Runs `call` on a thread of its own and gives back its result. A call still running after
// `limit` is stuck (a blocked open() cannot be stopped), so the test program ends with a failure
// instead of waiting for good.
template <typename Call>
auto finishesWithin(std::chrono::milliseconds limit, Call call) -> decltype(call())
{
    using Result = decltype(call());
    auto result = std::make_shared<std::promise<Result>>();
    std::future<Result> done = result->get_future();
    std::thread([result, call = std::move(call)]() mutable { result->set_value(call()); }).detach();
    if (done.wait_for(limit) != std::future_status::ready) {
        qCritical("The call did not return in time: it blocks");
        std::_Exit(EXIT_FAILURE);
    }
    return done.get();
}

// For what must run on the interface thread: ends the test program with a failure when the scope
// it guards has not been left `limit` after it was entered.
class DeadlineGuard
{
public:
    explicit DeadlineGuard(std::chrono::milliseconds limit)
    {
        std::thread([left = mLeft, limit] {
            std::this_thread::sleep_for(limit);
            if (!*left) {
                qCritical("The interface thread did not come back in time: it blocks");
                std::_Exit(EXIT_FAILURE);
            }
        }).detach();
    }
    ~DeadlineGuard() { *mLeft = true; }
    DeadlineGuard(const DeadlineGuard&) = delete;
    DeadlineGuard& operator=(const DeadlineGuard&) = delete;

private:
    std::shared_ptr<std::atomic_bool> mLeft = std::make_shared<std::atomic_bool>(false);
};
