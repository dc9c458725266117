#include "SearchPool.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {
constexpr int kMaxWorkers = 64;
constexpr int kLockTries = 64; // (a caller holds the lock for a moment; a worker may hold it for long)
} // namespace

struct CSearchPool::Impl {
    struct Offer {
        std::shared_ptr<CPoolJob> job;
        int room = 0; // workers that may still take it
    };
    std::mutex mutex;
    std::deque<Offer> offers;
    std::vector<std::thread> workers;
    bool quit = false;
    // Bumped for every offer: the workers sleep on it (a wake never blocks the one who offers).
    std::atomic<unsigned> generation{0};

    void Work() {
        for (;;) {
            const unsigned seen = generation.load(std::memory_order_acquire);
            std::shared_ptr<CPoolJob> job;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (quit)
                    return;
                if (!offers.empty()) {
                    Offer& o = offers.front();
                    job = o.job;
                    if (--o.room == 0)
                        offers.pop_front();
                    // counted under the lock: after Withdraw(job, true) no worker is on its way into Help()
                    job->m_nHelpers.fetch_add(1, std::memory_order_relaxed);
                }
            }
            if (!job) {
                generation.wait(seen, std::memory_order_acquire);
                continue;
            }
            job->Help();
            if (job->m_nHelpers.fetch_sub(1, std::memory_order_acq_rel) == 1)
                job->m_nHelpers.notify_all();
        }
    }

    void Wake() {
        generation.fetch_add(1, std::memory_order_release);
        generation.notify_all();
    }
};

void CPoolJob::WaitHelpers() const {
    for (int n = m_nHelpers.load(std::memory_order_acquire); n != 0;
         n = m_nHelpers.load(std::memory_order_acquire))
        m_nHelpers.wait(n, std::memory_order_acquire);
}

CSearchPool::CSearchPool() : m_pImpl(std::make_unique<Impl>()) {}

CSearchPool::~CSearchPool() {
    {
        std::lock_guard<std::mutex> lock(m_pImpl->mutex);
        m_pImpl->quit = true;
    }
    m_pImpl->Wake();
    for (std::thread& t : m_pImpl->workers)
        t.join();
}

CSearchPool& CSearchPool::Instance() {
    static CSearchPool pool;
    return pool;
}

int CSearchPool::Offer(const std::shared_ptr<CPoolJob>& job, int helpers) {
    Impl& impl = *m_pImpl;
    {
        std::unique_lock<std::mutex> lock(impl.mutex, std::try_to_lock);
        for (int i = 0; !lock.owns_lock() && i < kLockTries; ++i) {
            std::this_thread::yield();
            lock.try_lock();
        }
        if (!lock.owns_lock())
            return 0;
        try {
            while (static_cast<int>(impl.workers.size()) < std::min(helpers, kMaxWorkers))
                impl.workers.emplace_back([&impl] { impl.Work(); });
        } catch (const std::system_error&) {
            // no more threads to be had: the workers there are take the job, or its caller alone does it
        }
        helpers = std::min(helpers, static_cast<int>(impl.workers.size()));
        if (helpers <= 0)
            return 0;
        impl.offers.push_back({job, helpers});
    }
    impl.Wake();
    return helpers;
}

void CSearchPool::Withdraw(const CPoolJob* job, bool wait) {
    Impl& impl = *m_pImpl;
    std::unique_lock<std::mutex> lock(impl.mutex, std::defer_lock);
    if (wait)
        lock.lock();
    else if (!lock.try_lock())
        return;
    impl.offers.erase(std::remove_if(impl.offers.begin(), impl.offers.end(),
                                     [job](const Impl::Offer& o) { return o.job.get() == job; }),
                      impl.offers.end());
}

namespace {
long long NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
std::atomic<long long> g_helpersBackAt{0}; // (steady clock, µs) no helpers before it
std::atomic<int> g_helpersUnpaid{0};       // verdicts against them in a row
} // namespace

bool CSearchPool::HelpersPay() {
    return NowUs() >= g_helpersBackAt.load(std::memory_order_relaxed);
}

void CSearchPool::JudgeHelpers(double cpu, double wall) {
    // Under a millisecond the two clocks say too little. Helpers that brought the process less than half a
    // processor more than the caller alone has are not paid for by the time they cost it (the machine's
    // other work leaves them none): the next jobs go without them for a second, doubled with every such
    // verdict in a row up to 16 s, and at least 25 times this job's time (trying them again costs
    // a few per cent at most, and a load that has gone is noticed soon).
    if (wall < 1e-3)
        return;
    if (cpu >= 1.5 * wall) {
        g_helpersUnpaid.store(0, std::memory_order_relaxed);
        return;
    }
    const int row = std::min(g_helpersUnpaid.fetch_add(1, std::memory_order_relaxed), 4);
    const double pause = std::min(std::max(1.0 * (1 << row), 25.0 * wall), 16.0);
    g_helpersBackAt.store(NowUs() + static_cast<long long>(1e6 * pause), std::memory_order_relaxed);
}

double CSearchPool::ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
