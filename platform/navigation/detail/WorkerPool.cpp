#include "platform/navigation/detail/WorkerPool.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace ash::navdetail {

WorkerPool::WorkerPool(int threads) {
    for (int w = 1; w < std::max(1, threads); ++w) workers_.emplace_back([this, w] { WorkerLoop(w); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void WorkerPool::Work(int worker) {
    for (;;) {
        int begin = 0, end = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (next_ >= count_) return;
            begin = next_;
            end = std::min(count_, begin + grain_);
            next_ = end;
        }
        for (int i = begin; i < end; ++i) (*fn_)(worker, i);
    }
}

void WorkerPool::WorkerLoop(int worker) {
    unsigned long long seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
        }
        Work(worker);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }
}

void WorkerPool::ForEach(int count, int grain, const std::function<void(int, int)>& fn) {
    if (count <= 0) return;
    if (workers_.empty() || count <= grain) {
        for (int i = 0; i < count; ++i) fn(0, i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fn_ = &fn;
        count_ = count;
        grain_ = std::max(1, grain);
        next_ = 0;
        busy_ = static_cast<int>(workers_.size());
        ++round_;
    }
    wake_.notify_all();
    Work(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
    fn_ = nullptr;
}

namespace poolsetting {

int DefaultThreads() {
    // ASHGROVE_NAV_THREADS overrides the machine's hardware threads (capped at 8)
    if (const char* env = std::getenv("ASHGROVE_NAV_THREADS")) {
        int n = std::atoi(env);
        if (n >= 1) return std::min(n, 64);
    }
    int hw = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(hw, 1, 8);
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

int NavigationThreads() {
    std::lock_guard<std::mutex> lock(poolMutex);
    if (wantedThreads == 0) wantedThreads = DefaultThreads();
    return wantedThreads;
}

}  // namespace ash::navdetail
