// The navigation's worker pool: every index once, and no more threads than the process may
// run on.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/navigation/detail/WorkerPool.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace ash::test {
namespace {

using navdetail::WorkerPool;

TEST(WorkerPool, EveryIndexIsCalledOnceByAWorkerOfThePool) {
    struct Case {
        int threads, count, grain;
    };
    // a loop no bigger than its grain stays on the caller; longer ones are shared out
    const Case cases[] = {{1, 37, 4}, {4, 3, 4}, {4, 4, 4}, {4, 1001, 4}, {4, 1001, 1}, {3, 64, 100}};
    for (const Case& c : cases) {
        WorkerPool pool(c.threads);
        ASSERT_EQ(pool.size(), c.threads);
        for (int round = 0; round < 3; ++round) {  // the same pool serves loop after loop
            std::vector<std::atomic<int>> calls(static_cast<size_t>(c.count));
            std::atomic<int> badWorker{0};
            pool.ForEach(c.count, c.grain, [&](int worker, int i) {
                if (worker < 0 || worker >= pool.size()) badWorker.fetch_add(1);
                calls[static_cast<size_t>(i)].fetch_add(1);
            });
            int wrong = 0;
            for (auto& n : calls) wrong += n.load() != 1;
            EXPECT_EQ(wrong, 0) << "threads " << c.threads << ", count " << c.count << ", grain " << c.grain;
            EXPECT_EQ(badWorker.load(), 0);
        }
    }
}

#if defined(__linux__)
TEST(WorkerPool, UsableCoresFollowsTheAffinityMask) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(navdetail::UsableCores(), CPU_COUNT(&saved));

    // pinned to one of its cores, the process may use one, however many the machine has
    int first = 0;
    while (!CPU_ISSET(first, &saved)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = navdetail::UsableCores();
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(pinned, 1);
}
#endif

}  // namespace
}  // namespace ash::test
