#include "platform/navigation/detail/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#if defined(__linux__)
#include <sched.h>
#endif

namespace ash::navdetail {

namespace poolspin {
// one short busy wait (no system call: the loops of one step come microseconds apart)
inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}
}  // namespace poolspin

struct WorkerPool::Loop {
    const std::function<void(int, int)>* fn = nullptr;
    int count = 0;
    int grain = 1;
    std::atomic<int> next{0};  // next index to hand out
    std::atomic<int> done{0};  // indices finished
};

WorkerPool::WorkerPool(int threads) {
    for (int w = 1; w < std::max(1, threads); ++w) workers_.emplace_back([this, w] { WorkerLoop(w); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        round_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void WorkerPool::Work(Loop& loop, int worker) {
    for (;;) {
        const int begin = loop.next.fetch_add(loop.grain, std::memory_order_relaxed);
        if (begin >= loop.count) return;
        const int end = std::min(loop.count, begin + loop.grain);
        for (int i = begin; i < end; ++i) (*loop.fn)(worker, i);
        loop.done.fetch_add(end - begin, std::memory_order_acq_rel);
    }
}

void WorkerPool::WorkerLoop(int worker) {
    // about the gap between two loops of one step; longer waits sleep
    constexpr auto kSpin = std::chrono::microseconds(200);
    unsigned long long seen = 0;
    for (;;) {
        const auto until = std::chrono::steady_clock::now() + kSpin;
        while (round_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
            poolspin::Relax();
        std::shared_ptr<Loop> loop;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (round_.load(std::memory_order_acquire) == seen) {
                ++sleepers_;
                wake_.wait(lock, [&] { return round_.load(std::memory_order_acquire) != seen; });
                --sleepers_;
            }
            if (stopping_) return;
            seen = round_.load(std::memory_order_acquire);
            loop = current_;
        }
        if (!loop) continue;
        Work(*loop, worker);
        if (loop->done.load(std::memory_order_acquire) == loop->count) {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_all();
        }
    }
}

void WorkerPool::ForEach(int count, int grain, const std::function<void(int, int)>& fn) {
    if (count <= 0) return;
    if (workers_.empty() || count <= grain) {
        for (int i = 0; i < count; ++i) fn(0, i);
        return;
    }
    auto loop = std::make_shared<Loop>();
    loop->fn = &fn;
    loop->count = count;
    loop->grain = std::max(1, grain);
    bool anyAsleep = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        current_ = loop;
        round_.fetch_add(1, std::memory_order_release);
        anyAsleep = sleepers_ > 0;
    }
    if (anyAsleep) wake_.notify_all();
    Work(*loop, 0);
    auto finished = [&] { return loop->done.load(std::memory_order_acquire) == count; };
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
    while (!finished() && std::chrono::steady_clock::now() < until) poolspin::Relax();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, finished);
    current_.reset();
}

int UsableCores() {
#if defined(__linux__)
    // more workers than cores only take turns: each loop then waits for the slowest to be
    // scheduled again, which made a crowd step several times slower on a pinned process
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n >= 1) return n;
    }
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

namespace poolsetting {

int DefaultThreads() {
    // ASHGROVE_NAV_THREADS overrides the usable cores (capped at 8)
    if (const char* env = std::getenv("ASHGROVE_NAV_THREADS")) {
        int n = std::atoi(env);
        if (n >= 1) return std::min(n, 64);
    }
    return std::clamp(UsableCores(), 1, 8);
}

std::mutex poolMutex;
int wantedThreads = 0;  // 0: not yet chosen
std::unique_ptr<WorkerPool> pool;

}  // namespace poolsetting

using namespace poolsetting;

WorkerPool& NavigationPool() {
    std::lock_guard<std::mutex> lock(poolMutex);
    if (wantedThreads == 0) wantedThreads = DefaultThreads();
    if (!pool || pool->size() != wantedThreads) {
        pool.reset();
        pool = std::make_unique<WorkerPool>(wantedThreads);
    }
    return *pool;
}

void SetNavigationThreads(int threads) {
    std::lock_guard<std::mutex> lock(poolMutex);
    wantedThreads = std::clamp(threads, 1, 64);
}

namespace poolsetting {
// below a few hundred agents a crowd phase is a few dozen microseconds: waking workers for
// it cost more than it saved on a shared machine (100 survivors stepped about a fifth slower)
std::atomic<int> parallelFrom{256};
}  // namespace poolsetting

void SetNavigationParallelFrom(int agents) { parallelFrom.store(std::max(1, agents)); }

int NavigationParallelFrom() { return parallelFrom.load(); }

int NavigationThreads() {
    std::lock_guard<std::mutex> lock(poolMutex);
    if (wantedThreads == 0) wantedThreads = DefaultThreads();
    return wantedThreads;
}

}  // namespace ash::navdetail
