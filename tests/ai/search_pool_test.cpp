#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ai/search_pool.h"

namespace lumo {
namespace {

// Every piece runs once, each on a slot of its own call, whether the pool is alone or several
// callers share it at once; a pool of one runs everything on the caller.
TEST(SearchPool, RunsEveryPieceOnceOnTheSlotsOfItsCall) {
    for (int threads : {1, 2, 4}) {
        SearchPool pool(threads);
        ASSERT_EQ(pool.Threads(), threads);
        auto run = [&pool, threads](int count) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            std::vector<std::atomic<int>> busy(static_cast<size_t>(threads));
            std::atomic<bool> sharedSlot = false, badSlot = false;
            const auto caller = std::this_thread::get_id();
            std::atomic<bool> elsewhere = false;
            pool.ForEach(count, [&](int index, int slot) {
                if (slot < 0 || slot >= threads) {
                    badSlot = true;
                    return;
                }
                if (busy[slot].fetch_add(1) != 0) sharedSlot = true;
                if (std::this_thread::get_id() != caller) elsewhere = true;
                ++runs[index];
                --busy[slot];
            });
            EXPECT_FALSE(badSlot);
            EXPECT_FALSE(sharedSlot);
            if (threads == 1) {
                EXPECT_FALSE(elsewhere);
            }
            for (const auto& r : runs)
                EXPECT_EQ(r.load(), 1);
        };
        run(0);
        run(1);
        run(500);
        std::vector<std::jthread> callers;
        for (int i = 0; i < 6; ++i)
            callers.emplace_back([&run] { run(300); });
    }
}

// A piece that throws makes the call throw, once every thread has left it; the pool goes on
// serving.
TEST(SearchPool, AFailedPieceIsThrownToTheCaller) {
    SearchPool pool(3);
    EXPECT_THROW(pool.ForEach(1000,
                              [&](int index, int) {
                                  if (index == 10) throw std::runtime_error("piece");
                              }),
                 std::runtime_error);
    std::atomic<int> after = 0;
    pool.ForEach(50, [&](int, int) { ++after; });
    EXPECT_EQ(after.load(), 50);
}

}  // namespace
}  // namespace lumo
