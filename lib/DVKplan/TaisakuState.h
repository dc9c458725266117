// The countermeasure method index shared by the planning library, the section view and the main
// frame, as one state machine. The index is -1 between calculations or 0-23 (the countermeasure
// method whose dialog, print kind and drawing are in force). The view and the frame write it before
// a dialog, after a modal dialog, on UWM_SET_TAISAKU_MODE and after a project deletion; while a
// dialog of the library is open the index belongs to that dialog, and closing any such dialog puts
// it back to -1. So the methods that the view leaves set after their dialog (12, 13, 16, 17, 23)
// never keep the idle-only commands (seepage, anchor option, Newmark on a specified slip) dead.
#pragma once

#include "DvkTypes.h"
#include "PrintKind.h"

class CTaisakuState {
public:
    static constexpr int kNone = -1;
    static constexpr int kLastMethod = 23;
    // Print kind markers of the rule table.
    static constexpr PrintKind kPrintByRule =
        ToPrintKind(-1); // decided by the repeat list, ponding flag and method 23
    static constexpr PrintKind kPrintSeepage =
        ToPrintKind(-2); // RepeatArc while a repeated-arc result print is open, else Sause

    // What the view does for one method, and the print kind while it is set.
    struct SRule {
        int nMethod;
        UINT nCommand;       // the view's command, 0 for methods used only inside the library
        bool bViewSets;      // the view (not the library) sets the index before the dialog
        bool bViewResets;    // the view resets the index to -1 when the dialog returns
        bool bNeedsIdle;     // the command starts only while the index is -1
        PrintKind printKind; // print kind, or one of the markers above
    };

    static bool IsValidMethod(int m) { return m >= kNone && m <= kLastMethod; }
    // The rule of a method 0-23, null for -1 and anything else.
    static const SRule* GetRule(int m);
    // The print kind of the section view for method m.
    static PrintKind PrintKindOf(int m, bool bRepeatShowsResult, int nTansuiFlag, bool bResultPrintOpen);

    int GetMethod() const { return m_nMethod; }
    bool GetDisplay() const { return m_bDisplay; }
    void SetDisplay(bool on) { m_bDisplay = on; }

    // A write from outside the library (view, frame). Ignored for an invalid index and while a
    // dialog of the library is open. Returns whether the index took the value.
    bool SetMethod(int m);
    // UWM_SET_TAISAKU_MODE: index := wParam, display := lParam != 0.
    void OnSetTaisakuMode(WPARAM wParam, LPARAM lParam);

    // Whether the command of method m may start now.
    bool CanStart(int m) const;
    // CanStart, then the index := m.
    bool Start(int m);

    // A dialog of the library for the current method opened or closed. Closing resets the index to
    // -1, the display flag and the shape-editing member.
    void DialogOpened(int m);
    void DialogClosed();
    bool IsDialogOpen() const { return m_bDialogOpen; }

    // A dialog of the library is at work: a modal one is open, or a modeless one computes or waits
    // in a window of its own (progress, message, result, print). The site's cases are not closed
    // under it; BeginWork and EndWork nest.
    void BeginWork() { ++m_nWorking; }
    void EndWork() { --m_nWorking; }
    bool IsWorking() const { return m_nWorking > 0; }

    PrintKind GetPrintKind(bool bRepeatShowsResult, int nTansuiFlag, bool bResultPrintOpen) const {
        return PrintKindOf(m_nMethod, bRepeatShowsResult, nTansuiFlag, bResultPrintOpen);
    }

    // Non-zero while a dialog waits for mouse input in the view: case deletion and activation of
    // another case are refused. The frame saves, clears and restores it around a case copy.
    int m_nEditing = 0;

private:
    int m_nMethod = kNone;
    bool m_bDisplay = false;
    bool m_bDialogOpen = false;
    int m_nWorking = 0;
};
