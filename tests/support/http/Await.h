#pragma once
// Runs the event loop until an asynchronous operation calls back, for tests of code that
// finishes through callbacks.

#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace testsupport {

// start receives the callback to hand to the operation; the result is what it was called with,
// or nullopt when it did not call back within the time.
template <class Result>
std::optional<Result> await(const std::function<void(std::function<void(Result)>)> &start, int timeoutMs = 20'000)
{
    auto result = std::make_shared<std::optional<Result>>();
    start([result](Result value) { *result = std::move(value); });
    QTest::qWaitFor([&] { return result->has_value(); }, timeoutMs);
    return std::move(*result);
}

} // namespace testsupport
