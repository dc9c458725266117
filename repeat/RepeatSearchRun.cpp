#include "RepeatSearchRun.h"

#include "Case.h"

#include <ArcCase.h>
#include <ArcSet.h>
#include <CaseSection.h>
#include <RepeatEngine.h>

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtWidgets/QProgressDialog>

#include <atomic>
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
    CCalcParams params = CCaseSection::BuildParams(c, list);
    if (arcCase.m_nCrack == 0)
        return params;
    // the soft-ground crack search: the arc case's crack in place of the case's
    params.dCrackDepth = params.dCrackLineX1 = params.dCrackLineY1 = params.dCrackLineX2 = params.dCrackLineY2 =
        DVK_NODATA;
    if (arcCase.m_nCrackDepthMode != 0) {
        params.dCrackDepth = arcCase.m_dCrackDepth;
    } else if (arcCase.m_crackLine.size() >= 2) {
        // the engine's crack-depth line is straight: through the line's first and last points
        params.dCrackLineX1 = arcCase.m_crackLine.front().x;
        params.dCrackLineY1 = arcCase.m_crackLine.front().y;
        params.dCrackLineX2 = arcCase.m_crackLine.back().x;
        params.dCrackLineY2 = arcCase.m_crackLine.back().y;
    }
    return params;
}

std::shared_ptr<CSearchContext> MakeCaseSearchContext(CCase* pCase, CConditionList* list, const CArcCase& arcCase,
                                                      int nThreads) {
    CCalcSection section;
    if (!pCase || CCaseSection::BuildSection(*pCase, list, section) != 0)
        return nullptr;
    return MakeArcCaseContext(section, ArcCaseParams(*pCase, list, arcCase), arcCase, nThreads);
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

    std::atomic<int> done{0}, total{0};
    std::atomic<bool> finished{false};
    CSearchFeedback feedback;
    RepeatSearchObserver observer = Observer();
    feedback.onProgress = [&](int d, int t) {
        done.store(d);
        total.store(t);
        return !observer || observer(d, t);
    };

    QProgressDialog progress(QStringLiteral("繰り返し円弧計算中..."), QStringLiteral("中止"), 0, 100, parent);
    progress.setWindowTitle(QStringLiteral("繰り返し円弧計算"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(300);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QObject::connect(&progress, &QProgressDialog::canceled, [&feedback] { feedback.Cancel(); });

    QEventLoop loop;
    CRepMesh* mesh = nullptr;
    std::thread worker([&] {
        mesh = set->Keisan(&feedback);
        finished.store(true);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const int t = total.load(), d = done.load();
        if (t > 0) {
            progress.setMaximum(t);
            progress.setValue(std::min(d, t));
            progress.setLabelText(QStringLiteral("計算済みの円弧 %1 / %2").arg(d).arg(t));
        }
    });
    tick.start(100);
    if (!finished.load())
        loop.exec();
    worker.join();
    tick.stop();
    progress.close();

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
