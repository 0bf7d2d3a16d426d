#pragma once

#include <QtGlobal>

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
