#pragma once
/// Internal to the navigation seam: a fixed set of worker threads, started once, that
/// share out the indices of a loop. The calling thread works too (as worker 0), so a pool
/// of one thread runs everything on the caller. Each index is handed to exactly one
/// worker; which one depends on timing, so the work for an index must write only its own
/// results.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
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
    /// once all calls are done (a worker that is slow to wake holds no one up). Indices go
    /// out in runs of `grain`.
    void ForEach(int count, int grain, const std::function<void(int worker, int i)>& fn);

private:
    struct Loop;
    void WorkerLoop(int worker);
    static void Work(Loop& loop, int worker);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // a loop is handed out by bumping round_; workers spin a little on it before sleeping,
    // since the loops of one step come close together. A worker that comes late to a loop
    // holds on to it (shared) and finds nothing left to do.
    std::atomic<unsigned long long> round_{0};
    std::shared_ptr<Loop> current_;  // under mutex_
    bool stopping_ = false;          // under mutex_
    int sleepers_ = 0;               // workers waiting on wake_ (under mutex_)
};

/// Cores this process may run on: the CPUs of its affinity mask (as `taskset` or a
/// container's cpuset leaves them), not every hardware thread of the machine. At least 1.
int UsableCores();

/// The navigation's shared pool, created on first use with the configured thread count.
WorkerPool& NavigationPool();
/// Threads the navigation's pool uses from now on (at least 1); a changed count replaces
/// the pool at the next use.
void SetNavigationThreads(int threads);
int NavigationThreads();
/// Agents a crowd step needs before it uses the pool (at least 1; default 256).
void SetNavigationParallelFrom(int agents);
int NavigationParallelFrom();

}  // namespace ash::navdetail
