// A stand-in of the section view for the planning dialogs: a widget that hosts them, offers the
// site's cases it is given and counts what the dialogs asked of it.
#pragma once

#include "CmdTarget.h"
#include "PlanViewHost.h"

#include <QtWidgets/QWidget>

#include <vector>

class CFakePlanView : public QWidget, public CCmdTarget, public CPlanViewHost {
public:
    using QWidget::QWidget;

    std::vector<CCase*> cases; // what SiteCases answers
    int redraws = 0;
    int modified = 0;
    std::vector<int> safetyResults, anchorResults;
    int repeatResults = 0;
    int anchorOptionClosed = 0;

    QWidget* HostWidget() override { return this; }
    void RedrawWorks() override { ++redraws; }
    void MarkSiteModified() override { ++modified; }
    std::vector<CCase*> SiteCases() override { return cases; }
    void ShowSafetyResult(int block) override { safetyResults.push_back(block); }
    void ShowRepeatResult() override { ++repeatResults; }
    void ShowAnchorResult(int block) override { anchorResults.push_back(block); }
    void RequestPrint(CCase*, int) override {}
    void AnchorOptionClosed() override { ++anchorOptionClosed; }
};
