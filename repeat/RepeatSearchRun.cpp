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
#include <mutex>
#include <thread>

namespace {

RepeatSearchObserver& Observer() {
    static RepeatSearchObserver observer;
    return observer;
}

} // namespace

RepeatSearchObserver SetRepeatSearchObserver(RepeatSearchObserver observer) {
    RepeatSearchObserver previous = std::move(Observer());
    Observer() = std::move(observer);
    return previous;
}

CCalcParams ArcCaseParams(const CCase& c, const CConditionList* list, const CArcCase& arcCase) {
    return ArcSearchParams(c, list, arcCase);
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

    QProgressDialog dialog(title + QStringLiteral("中..."), QStringLiteral("中止"), 0, 100, parent);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(300);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&feedback] { feedback.Cancel(); });

    QEventLoop loop;
    std::thread worker([&] {
        work(progress, feedback);
        finished.store(true);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const int t = total.load(), d = done.load();
        if (t > 0) {
            dialog.setMaximum(t);
            dialog.setValue(std::min(d, t));
            std::lock_guard<std::mutex> lock(labelMutex);
            dialog.setLabelText(label);
        }
    });
    tick.start(100);
    if (!finished.load())
        loop.exec();
    worker.join();
    tick.stop();
    dialog.close();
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
    scratch.CopyAll(req.pArcCase);
    scratch.ClearOldResult();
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
            feedback.onProgress = [&](int d, int t) {
                return progress(d, t, QStringLiteral("計算済みの円弧 %1 / %2").arg(d).arg(t));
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
