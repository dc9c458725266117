// The critical-circle search of an arc case. The engine's section and parameters are built from the case;
// the search runs over a scratch copy of the arc case's settings, so that nothing the view draws changes
// while it runs (the events go on during the search). A progress window shows the circles done of the
// total and offers a cancel; progress and cancel reach the engine through its feedback object. A finished
// search puts its mesh and child sets into the arc case; a cancelled or failed one leaves the arc case's
// previous results as they were.
#pragma once

#include <CalcParams.h>
#include <QtCore/QString>

#include <functional>
#include <memory>

class CArcCase;
class CArcSetRadius;
class CCase;
class CConditionList;
class CRepMesh;
class CRepeatList;
class CSearchFeedback;
struct CSearchContext;
class QWidget;

struct RepeatSearchRequest {
    CCase* pCase = nullptr;
    CConditionList* pCondList = nullptr;
    CArcCase* pArcCase = nullptr;
    CRepeatList* pRepeatList = nullptr;
    CArcSetRadius* pSet = nullptr;
    int nThreads = 0; // 0: all cores
};

struct RepeatSearchOutcome {
    CRepMesh* pMesh = nullptr; // the arc case's new mesh; null: none (see status)
    int nStatus = 0;           // CArcSetRadius::GetLastStatus; 6: the case gives no section
    int nEvaluated = 0;
};

// The engine's parameters of a case for the searches of an arc case (ArcSearchParams): the case's own, with
// the key's settings and the arc case's crack.
CCalcParams ArcCaseParams(const CCase& c, const CConditionList* list, const CArcCase& arcCase);

// The search context of an arc case on the engine's section of a case; null when the case gives no
// section.
std::shared_ptr<CSearchContext> MakeCaseSearchContext(CCase* pCase, CConditionList* list,
                                                      const CArcCase& arcCase, int nThreads = 0);

// The message of a search that computed no circle (status 4 of CArcSetRadius::GetLastStatus, or 7: the
// calculation kind of the arc case's key computes no circle); empty for the other statuses.
QString SearchFailureText(int status, const CArcCase& arcCase);

// Runs the search with the progress window (parent: the window it belongs to, may be null).
RepeatSearchOutcome RunRepeatSearch(const RepeatSearchRequest& req, QWidget* parent);

// Watches the progress of the searches (done, total); returning false cancels the search, as the
// progress window's cancel does. Returns the previous observer; empty: none.
using RepeatSearchObserver = std::function<bool(int done, int total)>;
RepeatSearchObserver SetRepeatSearchObserver(RepeatSearchObserver observer);

// Runs work on this thread (the searches' own workers help it) while an application-modal progress window
// (caption title, made when the work takes longer than a tenth of a second) shows what work reports
// through its progress function (done, total, label; returning false: cancelled, by the window's cancel
// or the observer); the progress function lets the events through, at most every 50 ms. The window's
// cancel also cancels the feedback handed to work. Returns when work has returned.
using RepeatProgressFn = std::function<bool(int done, int total, const QString& label)>;
void RunWithRepeatProgress(const QString& title,
                           const std::function<void(const RepeatProgressFn&, CSearchFeedback&)>& work,
                           QWidget* parent);
