// Threads that share out the deals of a look-ahead. The thread that asks works on its own search
// too, so a search asked from many threads at once (the tables of a served host, the window's
// worker) never waits idle on a busy pool, and a pool of one thread searches where it is asked.
// The pool only decides where each piece runs: what it computes is the caller's.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lumo {

class SearchPool {
  public:
    // `threads` in all, the caller's own among them: 1 runs everything on the caller.
    explicit SearchPool(int threads);
    ~SearchPool();
    SearchPool(const SearchPool&) = delete;
    SearchPool& operator=(const SearchPool&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Runs work(index, slot) once for every index in [0, count) and returns when all have run.
    // `slot` (0 ≤ slot < Threads()) tells apart the threads of this one call, for their own
    // scratch; the caller is slot 0. An exception thrown by a piece is thrown again here once
    // the others have stopped.
    void ForEach(int count, const std::function<void(int index, int slot)>& work);

    // One per core of the machine, shared by every search of the program so that tables
    // searching at once do not crowd the cores with a pool each. Made on first use.
    static SearchPool& Machine();

  private:
    struct Job;
    void Serve();
    static void Work(Job& job, int slot);

    std::mutex lock_;
    std::condition_variable wake_;  // a job came, or the pool is closing
    std::condition_variable left_;  // a helper left its job
    std::deque<Job*> jobs_;         // jobs still open to helpers
    bool closing_ = false;
    std::vector<std::jthread> workers_;
};

}  // namespace lumo
