// The watchdog's measure of a process's time on a processor: it grows while
// the process computes and stands still while it waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/process_times.h"

namespace {

using namespace std::chrono_literals;
using platform::currentProcess;
using platform::timeOnProcessor;

TEST(TimeOnProcessor, growsWhileComputingOnly) {
    const auto start = timeOnProcessor(currentProcess());
    ASSERT_TRUE(start);
    // However busy the machine, computing for long enough takes time on a
    // processor; a reading stuck at its first value never gets there.
    volatile unsigned long sum = 0;
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    auto now = start;
    while (now && *now - *start < 200ms && std::chrono::steady_clock::now() < giveUp) {
        for (int i = 0; i < 100000; ++i) sum = sum + i;
        now = timeOnProcessor(currentProcess());
    }
    ASSERT_TRUE(now);
    EXPECT_GE(*now - *start, 200ms) << "the time never grew while computing";

    std::this_thread::sleep_for(500ms);
    const auto after = timeOnProcessor(currentProcess());
    ASSERT_TRUE(after);
    EXPECT_LT(*after - *now, 100ms) << "the time grew while waiting";
}

// A web process runs its pages' workers on threads of its own.
TEST(TimeOnProcessor, countsEveryThreadOfTheProcess) {
    const auto start = timeOnProcessor(currentProcess());
    ASSERT_TRUE(start);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        volatile unsigned long sum = 0;
        while (!stop)
            for (int i = 0; i < 100000; ++i) sum = sum + i;
    });
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    auto now = start;
    while (now && *now - *start < 200ms && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(10ms);
        now = timeOnProcessor(currentProcess());
    }
    stop = true;
    worker.join();
    ASSERT_TRUE(now);
    EXPECT_GE(*now - *start, 200ms) << "a computing thread's time was not counted";
}

TEST(TimeOnProcessor, nothingForAProcessThatIsNot) {
    EXPECT_FALSE(timeOnProcessor(0x7FFFFFFC));  // above any id the systems give
}

}  // namespace
