#include "RepeatSearchRun.h"

#include "Case.h"

#include <ArcCase.h>
#include <ArcSet.h>
#include <CalcDriver.h>
#include <CaseSection.h>
#include <RepeatEngine.h>

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtWidgets/QProgressDialog>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace {

RepeatSearchObserver& Observer() {
    static RepeatSearchObserver observer;
    return observer;
}

// The thread that the searches of the dialogs run on, started once: it takes one piece of work after the
// other.
class CRepeatWorker {
public:
    void Post(std::function<void()> work) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { Run(); });
            m_queue.push_back(std::move(work));
        }
        m_wake.notify_one();
    }
    ~CRepeatWorker() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bQuit = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_bQuit || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            std::function<void()> work = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            work();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    std::thread m_thread;
    bool m_bQuit = false;
};

CRepeatWorker& RepeatWorker() {
    static CRepeatWorker worker;
    return worker;
}

} // namespace

RepeatSearchObserver SetRepeatSearchObserver(RepeatSearchObserver observer) {
    RepeatSearchObserver previous = std::move(Observer());
    Observer() = std::move(observer);
    return previous;
}

CCalcParams ArcCaseParams(const CCase& c, const CConditionList* list, const CArcCase& arcCase) {
    CCalcParams params = CCaseSection::BuildParams(c, list);
    ApplyArcCaseCrack(arcCase, list, params);
    return params;
}

std::shared_ptr<CSearchContext> MakeCaseSearchContext(CCase* pCase, CConditionList* list, const CArcCase& arcCase,
                                                      int nThreads) {
    CCalcSection section;
    if (!pCase || CCaseSection::BuildSection(*pCase, list, section) != 0)
        return nullptr;
    return MakeArcCaseContext(section, ArcCaseParams(*pCase, list, arcCase), arcCase, nThreads);
}

void RunWithRepeatProgress(const QString& title,
                           const std::function<void(const RepeatProgressFn&, CSearchFeedback&)>& work,
                           QWidget* parent) {
    std::atomic<int> done{0}, total{0};
    std::atomic<bool> finished{false};
    std::mutex labelMutex;
    QString label;
    CSearchFeedback feedback;
    RepeatSearchObserver observer = Observer();
    const RepeatProgressFn progress = [&](int d, int t, const QString& text) {
        done.store(d);
        total.store(t);
        {
            std::lock_guard<std::mutex> lock(labelMutex);
            label = text;
        }
        return !feedback.IsCancelled() && (!observer || observer(d, t));
    };

    QEventLoop loop;
    RepeatWorker().Post([&] {
        work(progress, feedback);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        finished.store(true); // the worker's last touch of this frame
        finished.notify_all();
    });
    // The progress window is made at the first tick: a short piece of work makes no window at all.
    std::unique_ptr<QProgressDialog> dialog;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!dialog) {
            dialog = std::make_unique<QProgressDialog>(title + QStringLiteral("中..."),
                                                       QStringLiteral("中止"), 0, 100, parent);
            dialog->setWindowTitle(title);
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->setMinimumDuration(300);
            dialog->setAutoClose(false);
            dialog->setAutoReset(false);
            QObject::connect(dialog.get(), &QProgressDialog::canceled, [&feedback] { feedback.Cancel(); });
        }
        const int t = total.load(), d = done.load();
        if (t > 0) {
            dialog->setMaximum(t);
            dialog->setValue(std::min(d, t));
            std::lock_guard<std::mutex> lock(labelMutex);
            dialog->setLabelText(label);
        }
    });
    tick.start(100);
    if (!finished.load())
        loop.exec(); // until the quit the work posts (one it posted before is still queued: it goes with the
                     // loop)
    finished.wait(false);
    tick.stop();
    if (dialog)
        dialog->close();
}

RepeatSearchOutcome RunRepeatSearch(const RepeatSearchRequest& req, QWidget* parent) {
    RepeatSearchOutcome out;

    // The search works on a scratch arc case with the same settings; the real one changes only on
    // this thread, after the worker has finished.
    if (!req.pArcCase || !req.pSet) {
        out.nStatus = 6;
        return out;
    }
    CArcCase scratch;
    scratch.CopyAll(req.pArcCase, false);
    CArcSetRadius* set = req.pSet;
    std::shared_ptr<CSearchContext> context =
        req.pArcCase && set ? MakeCaseSearchContext(req.pCase, req.pCondList, scratch, req.nThreads) : nullptr;
    if (!context) {
        out.nStatus = 6;
        return out;
    }
    set->SetSearchContext(std::move(context));
    set->SetDataPtr(req.pCase, req.pCondList, &scratch, req.pRepeatList);

    CRepMesh* mesh = nullptr;
    RunWithRepeatProgress(
        QStringLiteral("繰り返し円弧計算"),
        [&](const RepeatProgressFn& progress, CSearchFeedback& feedback) {
            // the label is written anew at most every 50 ms (the window shows it every 100 ms)
            QString label;
            auto written = std::chrono::steady_clock::time_point();
            feedback.onProgress = [&](int d, int t) {
                const auto now = std::chrono::steady_clock::now();
                if (label.isEmpty() || d == t || now - written >= std::chrono::milliseconds(50)) {
                    label = QStringLiteral("計算済みの円弧 %1 / %2").arg(d).arg(t);
                    written = now;
                }
                return progress(d, t, label);
            };
            mesh = set->Keisan(&feedback);
        },
        parent);

    out.nStatus = set->GetLastStatus();
    out.nEvaluated = set->GetLastEvaluated();
    set->SetDataPtr(req.pCase, req.pCondList, req.pArcCase, req.pRepeatList);
    set->SetSearchContext(nullptr);
    if (!mesh)
        return out;
    req.pArcCase->m_dGroundLeft = scratch.m_dGroundLeft;
    req.pArcCase->m_dGroundRight = scratch.m_dGroundRight;
    req.pArcCase->SetResultMesh(scratch.DetachResultMesh());
    req.pArcCase->SetChildReps(scratch.DetachChildReps());
    req.pArcCase->SerialResult(nullptr);
    out.pMesh = req.pArcCase->GetResultMesh();
    return out;
}

QString SearchFailureText(int status, const CArcCase& arcCase) {
    if (status == 4)
        return QStringLiteral(
            "計算できる円弧がありませんでした。\n円弧の中心範囲と制限範囲を確認してください。");
    if (status != 7)
        return QString();
    const CRepeateKey& key = arcCase.GetKey();
    QString name = CCalcDriver::CalcNameFromID(key.m_nFormula, -1, -1, -1);
    if (name.isEmpty())
        name = QStringLiteral("この計算方法");
    return QStringLiteral(
               "「%1」では円弧の安全率を計算できません。\n計算方法とその設定（SHIN-Janbu法の亀裂など）を"
               "確認してください。")
        .arg(name);
}
