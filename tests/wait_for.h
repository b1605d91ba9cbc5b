// Waiting for a condition, for every test that waits: the display tests
// keep their toolkit's loop running meanwhile (gui_support.h), the tests
// that drive a program from outside only poll.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tagwise_test {

// Polls `done` until it holds or `timeout` passes, running `meanwhile`
// (when given) between the polls; returns done().
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                    const std::function<void()>& meanwhile) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (meanwhile) meanwhile();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace tagwise_test
