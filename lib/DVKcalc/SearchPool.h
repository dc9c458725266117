// CSearchPool: the worker threads of the searches, started once for the process and asleep between jobs,
// so that a search starts no thread. A job is offered to a number of workers; each worker that takes it
// runs Help() on its own thread and comes back for the next job when Help() returns. Whoever offers a job
// works on it too and never needs a worker to have taken it or to have finished: on a busy machine a
// worker may wait long for a processor, or be taken off one in the middle of its work, and the one who
// offered goes on without it (see RunSearch). For the same reason the one who offers never blocks on the
// pool: where a worker holds the pool's lock, Offer gives up after a few tries and the job goes without
// helpers.
#pragma once

#include <atomic>
#include <memory>

class CPoolJob {
public:
    virtual ~CPoolJob() = default;
    // Runs on each worker that took the job.
    virtual void Help() = 0;
    // Waits until no worker is inside Help() (after CSearchPool::Withdraw(job, true) none enters it any
    // more).
    void WaitHelpers() const;

private:
    friend class CSearchPool;
    std::atomic<int> m_nHelpers{0}; // workers that took the job and have not left Help()
};

class CSearchPool {
public:
    static CSearchPool& Instance();
    // Offers `job` to at most `helpers` workers; the pool grows to that many (at most 64). Returns how many
    // it was offered to (0 when the pool's lock was held by a worker).
    int Offer(const std::shared_ptr<CPoolJob>& job, int helpers);
    // Takes back what no worker has taken of the job's offer; wait: even where that means waiting for the
    // pool's lock (else a job offered still may be taken later, and its Help() must then return at once).
    void Withdraw(const CPoolJob* job, bool wait);
    // Whether a job should be offered to workers now: not for a while after a job in which they did not
    // pay (JudgeHelpers).
    static bool HelpersPay();
    // A job offered to workers took `wall` seconds, in which the process had `cpu` seconds of processor
    // time (ProcessCpuSeconds).
    static void JudgeHelpers(double cpu, double wall);
    static double ProcessCpuSeconds();

    CSearchPool(const CSearchPool&) = delete;
    CSearchPool& operator=(const CSearchPool&) = delete;
    ~CSearchPool();

private:
    CSearchPool();
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
