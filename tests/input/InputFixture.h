// A site of a fresh condition list and a stand-in main frame that counts what the panes tell it.
#pragma once

#include "ConditionList.h"
#include "InputHost.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Shapes.h"
#include "TestSite.h"

#include <gtest/gtest.h>

#include <QtWidgets/QDialog>

#include <memory>
#include <optional>
#include <vector>

// Stands in for the main frame by registering handlers that write to its public fields. They
// capture this, so the object must stay in place for as long as messages can reach it.
class CFrameRecorder : public CCmdTarget {
public:
    CFrameRecorder() {
        SetCommandHandler(ID_INPUT_CHANGED, [this] { ++nChanged; });
        SetMessageHandler(UWM_SET_MODIFIED, [this](WPARAM w, LPARAM) -> LRESULT {
            bModified = w != 0;
            return 0;
        });
        SetMessageHandler(UWM_EDITABLE_CHANGED, [this](WPARAM w, LPARAM l) -> LRESULT {
            // Notices are kept in order of arrival, repeats included, as pairs of both message
            // parameters.
            editable.push_back({static_cast<int>(w), static_cast<int>(l)});
            return 0;
        });
    }
    void Reset() {
        nChanged = 0;
        bModified = false;
        editable.clear();
    }
    int nChanged = 0;
    bool bModified = false;
    std::vector<std::pair<int, int>> editable;
};

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testSite.emplace();
        (*testSite)->pConditionList = new CConditionList(TRUE);
        // Clears whatever an earlier test set, so it must come before the assignments below.
        InputHost() = CInputHost();
        InputHost().pMain = &frame;
        InputHost().pSite = &**testSite;
        // By default a modal dialog is cancelled at once, so no test waits for input; a test that
        // needs more puts in its own hook.
        InputHost().runModal = [](QDialog*) { return static_cast<int>(QDialog::Rejected); };
    }
    void TearDown() override {
        // The host points into the site, so it is cleared before the site is destroyed.
        InputHost() = CInputHost();
        testSite.reset();
    }
    std::optional<CTestSite> testSite;
    // The condition list of the test's site.
    CConditionList* List() const { return (*testSite)->pConditionList; }
    // Gives the editable shape of a kind these points.
    CShape* SetPoints(int kind, const std::vector<CDPoint>& pts) {
        // Selects shape 0 of the kind, which the next call returns; its old points are then
        // replaced.
        List()->SetEditable(kind, 0);
        CShape* s = List()->GetEditableShape(kind);
        s->RemoveAll();
        for (const CDPoint& p : pts)
            s->Add(new CDPoint(p.x, p.y));
        // A slide face also keeps strengths, whose number is set from the final point count, so
        // this must follow the loop: three points give a size of 3.
        if (auto* slide = dynamic_cast<CSpSlideFace*>(s))
            slide->SetStrengthSize(slide->GetSize());
        return s;
    }

    CFrameRecorder frame;
    CMessageBoxRecorder boxes;
};
