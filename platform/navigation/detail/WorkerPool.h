#pragma once
/// Internal to the navigation seam: a fixed set of worker threads, started once, that
/// share out the indices of a loop. The calling thread works too (as worker 0), so a pool
/// of one thread runs everything on the caller. Each index is handed to exactly one
/// worker; which one depends on timing, so the work for an index must write only its own
/// results.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ash::navdetail {

class WorkerPool {
public:
    /// Starts `threads - 1` workers (`threads` is at least 1).
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Threads that share a loop, the caller included.
    int size() const { return static_cast<int>(workers_.size()) + 1; }

    /// Calls fn(worker, i) for every i in [0, count), worker in [0, size()), and returns
    /// once all calls are done. Indices go out in runs of `grain`.
    void ForEach(int count, int grain, const std::function<void(int worker, int i)>& fn);

private:
    void WorkerLoop(int worker);
    void Work(int worker);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    unsigned long long round_ = 0;  // bumped for every loop handed out
    int busy_ = 0;                  // workers still on the current loop
    bool stopping_ = false;
    // the current loop (written under mutex_ before the workers wake)
    const std::function<void(int, int)>* fn_ = nullptr;
    int count_ = 0;
    int grain_ = 1;
    int next_ = 0;  // next index to hand out (under mutex_)
};

/// The navigation's shared pool, created on first use with the configured thread count.
WorkerPool& NavigationPool();
/// Threads the navigation's pool uses from now on (at least 1); a changed count replaces
/// the pool at the next use.
void SetNavigationThreads(int threads);
int NavigationThreads();

}  // namespace ash::navdetail
