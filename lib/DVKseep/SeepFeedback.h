// Progress of a long seepage step (meshing, a steady solve, a transient run) and the caller's wish
// to stop it. The work reports the share it has done now and then; the sink (a progress window in
// the program) hears of it at most every 50 ms and answers false to stop. Once stopped, every later
// report answers false, so the work can unwind from any depth and leave its results as they were.
#pragma once

#include <chrono>
#include <functional>

namespace Seep {

class Feedback {
public:
    using Sink = std::function<bool(double fraction)>;

    Feedback() = default;
    explicit Feedback(Sink sink) : m_sink(std::move(sink)) {}

    // fraction: the share of the work done, 0 to 1. False when the work is to stop.
    bool Report(double fraction) {
        if (m_stopped)
            return false;
        if (!m_sink)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (m_told && now - m_last < std::chrono::milliseconds(50))
            return true;
        m_told = true;
        m_last = now;
        m_stopped = !m_sink(fraction < 0 ? 0 : fraction > 1 ? 1 : fraction);
        return !m_stopped;
    }
    bool Stopped() const { return m_stopped; }

private:
    Sink m_sink;
    bool m_stopped = false;
    bool m_told = false;
    std::chrono::steady_clock::time_point m_last;
};

} // namespace Seep
