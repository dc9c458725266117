/*
 * Runs a circle search for an arc case with a progress window and hands back its mesh and status.
 * RunRepeatSearch copies the settings into a scratch arc case, points the set at it, calls Keisan
 * inside RunWithRepeatProgress, points the set back and moves the results over only if a mesh came
 * out. Events are let through on the same thread, so other window code can run in mid-search and
 * still finds the real arc case unchanged. One observer, shared by all runs, can watch them or
 * stop them.
 */
#include "RepeatSearchRun.h"

#include "Case.h"

#include <ArcCase.h>
#include <ArcSet.h>
#include <CalcDriver.h>
#include <CaseSection.h>
#include <RepeatEngine.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtWidgets/QProgressDialog>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

RepeatSearchObserver& Observer() {
    // Made at first use, so it is ready however early a caller sets it.
    static RepeatSearchObserver observer;
    return observer;
}

} // namespace

RepeatSearchObserver SetRepeatSearchObserver(RepeatSearchObserver observer) {
    // The old observer is moved out before the new one goes in, so a caller can later put it back.
    RepeatSearchObserver previous = std::move(Observer());
    Observer() = std::move(observer);
    return previous;
}

CCalcParams ArcCaseParams(const CCase& c, const CConditionList* list, const CArcCase& arcCase) {
    return ArcSearchParams(c, list, arcCase);
}

std::shared_ptr<CSearchContext> MakeCaseSearchContext(CCase* pCase, CConditionList* list,
                                                      const CArcCase& arcCase, int nThreads) {
    CCalcSection section;
    // Any result of BuildSection other than 0 means no section; RunRepeatSearch turns the null
    // context into status 6.
    if (!pCase || CCaseSection::BuildSection(*pCase, list, section) != 0)
        return nullptr;
    return MakeArcCaseContext(section, ArcCaseParams(*pCase, list, arcCase), arcCase, nThreads);
}

void RunWithRepeatProgress(const QString& title,
                           const std::function<void(const RepeatProgressFn&, CSearchFeedback&)>& work,
                           QWidget* parent) {
    CSearchFeedback feedback;
    // A copy, so an observer exchanged while events run takes effect with the next run only.
    RepeatSearchObserver observer = Observer();
    // The work runs on this thread; its progress reports let the events through every 50 ms (without the
    // user's input until the window shows: then it is modal). The window is made after a tenth of a second,
    // so that a short piece of work makes none, and shows after 0.3 s.
    std::unique_ptr<QProgressDialog> dialog;
    QElapsedTimer clock;
    clock.start();
    qint64 pumped = 0;
    const RepeatProgressFn progress = [&](int d, int t, const QString& text) {
        const qint64 now = clock.elapsed();
        // The window is made only in a report that also lets events through. With reports at 60,
        // 105 and 110 ms, the first handles events, the second comes 45 ms later and is skipped,
        // and the third makes the window.
        if (now - pumped >= 50) {
            pumped = now;
            if (!dialog && now >= 100) {
                dialog = std::make_unique<QProgressDialog>(title + QStringLiteral("中..."),
                                                           QStringLiteral("中止"), 0, 100, parent);
                dialog->setWindowTitle(title);
                dialog->setWindowModality(Qt::ApplicationModal);
                dialog->setMinimumDuration(200);
                // With auto close and reset, a report of done equal to total would end the window
                // while work may still go on to another stage.
                dialog->setAutoClose(false);
                dialog->setAutoReset(false);
                // Cancel only sets the feedback's state; the work has to see it and return. The
                // feedback is declared before the window and so outlives it.
                QObject::connect(dialog.get(), &QProgressDialog::canceled,
                                 [&feedback] { feedback.Cancel(); });
            }
            // A total of 0 is passed over, because a maximum of 0 would turn the bar into a busy
            // indicator.
            if (dialog && t > 0) {
                dialog->setMaximum(t);
                dialog->setLabelText(text);
                dialog->setValue(std::min(d, t));
            }
            QCoreApplication::processEvents(
                dialog && dialog->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        }
        // The observer is asked at every report, not only every 50 ms, but no more once the
        // feedback is cancelled.
        return !feedback.IsCancelled() && (!observer || observer(d, t));
    };
    work(progress, feedback);
    if (dialog)
        dialog->close();
}

RepeatSearchOutcome RunRepeatSearch(const RepeatSearchRequest& req, QWidget* parent) {
    RepeatSearchOutcome out;

    // The search works on a scratch arc case with the same settings; the real one changes only after the
    // search has finished.
    if (!req.pArcCase || !req.pSet) {
        out.nStatus = 6;
        return out;
    }
    CArcCase scratch;
    scratch.CopyAll(req.pArcCase, false);
    CArcSetRadius* set = req.pSet;
    std::shared_ptr<CSearchContext> context =
        req.pArcCase && set ? MakeCaseSearchContext(req.pCase, req.pCondList, scratch, req.nThreads)
                            : nullptr;
    if (!context) {
        out.nStatus = 6;
        return out;
    }
    set->SetSearchContext(std::move(context));
    // From here until it is pointed back below, the set refers to the local scratch.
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
                // The first and the last label are always written; in between the old text is
                // reused.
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
    // Done before either return that follows: scratch dies with this function, and the set must
    // not keep its address.
    set->SetDataPtr(req.pCase, req.pCondList, req.pArcCase, req.pRepeatList);
    set->SetSearchContext(nullptr);
    // No mesh leaves the real arc case untouched, with the status telling why.
    if (!mesh)
        return out;
    // The mesh handed out is read from the real arc case after the transfer, not taken from the
    // search's own pointer.
    req.pArcCase->TakeResults(scratch);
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
    // The name is looked up by the formula number of the key; a number without a name gets a
    // general wording.
    QString name = CCalcDriver::CalcNameFromID(key.m_nFormula, -1, -1, -1);
    if (name.isEmpty())
        name = QStringLiteral("この計算方法");
    return QStringLiteral(
               "「%1」では円弧の安全率を計算できません。\n計算方法とその設定（SHIN-Janbu法の亀裂など）を"
               "確認してください。")
        .arg(name);
}
