#include "ai/search_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace lumo {

struct SearchPool::Job {
    const std::function<void(int, int)>* work = nullptr;
    int count = 0;
    int slotsLeft = 0;  // these two under the pool's lock
    int helpers = 0;
    std::atomic<int> nextIndex = 0;
    std::atomic<int> nextSlot = 1;  // the caller is slot 0
    std::mutex failureLock;
    std::exception_ptr failure;
};

SearchPool::SearchPool(int threads) {
    for (int i = 1; i < threads; ++i)
        workers_.emplace_back([this] { Serve(); });
}

SearchPool::~SearchPool() {
    {
        const std::lock_guard held(lock_);
        closing_ = true;
    }
    wake_.notify_all();
    workers_.clear();  // joins them
}

SearchPool& SearchPool::Machine() {
    static SearchPool pool(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    return pool;
}

// The pieces are taken one by one, so that a thread that met quick ones takes more of them.
void SearchPool::Work(Job& job, int slot) {
    try {
        for (int index; (index = job.nextIndex.fetch_add(1)) < job.count;)
            (*job.work)(index, slot);
    } catch (...) {
        job.nextIndex = job.count;
        const std::lock_guard held(job.failureLock);
        if (!job.failure) job.failure = std::current_exception();
    }
}

void SearchPool::Serve() {
    std::unique_lock held(lock_);
    for (;;) {
        wake_.wait(held, [this] { return closing_ || !jobs_.empty(); });
        if (closing_) return;
        Job& job = *jobs_.front();
        // Every slot taken, or nothing left to take: the job is closed to the next helper.
        if (--job.slotsLeft == 0 || job.nextIndex.load() >= job.count) jobs_.pop_front();
        if (job.nextIndex.load() >= job.count) continue;
        ++job.helpers;
        const int slot = job.nextSlot.fetch_add(1);
        held.unlock();
        Work(job, slot);
        held.lock();
        if (--job.helpers == 0) left_.notify_all();
    }
}

void SearchPool::ForEach(int count, const std::function<void(int index, int slot)>& work) {
    if (count <= 0) return;
    Job job;
    job.work = &work;
    job.count = count;
    job.slotsLeft = std::min(count, Threads()) - 1;
    const bool shared = job.slotsLeft > 0;
    if (shared) {
        {
            const std::lock_guard held(lock_);
            jobs_.push_back(&job);
        }
        for (int i = 0; i < std::min(count, Threads()) - 1; ++i)
            wake_.notify_one();
    }
    Work(job, 0);
    if (shared) {
        std::unique_lock held(lock_);
        std::erase(jobs_, &job);
        left_.wait(held, [&job] { return job.helpers == 0; });
    }
    if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace lumo
