// The section view's side of the repeated-arc settings: drawing them through the view's transform
// (screen and paper alike), dragging their handles while range editing is on, and handing picked
// points to the dialog that waits for them.
#include "DVKwinView.h"

#include "ArcCase.h"
#include "ConditionList.h"
#include "MainFrm.h"
#include "Messages.h"
#include "RepeatList.h"
#include "Site.h"
#include "ViewPointPick.h"

#include <QtGui/QPainter>

CRepeatList* CDVKwinView::RepeatList() const {
    const CArcCase* arcCase = GetArcCase();
    return arcCase ? arcCase->GetRepeatList() : nullptr;
}

void CDVKwinView::DrawRepeatSettings(QPainter* dc, const ViewInf& T, CArcCase* arcCase) {
    if (CRepeatList* repeat = arcCase ? arcCase->GetRepeatList() : nullptr)
        repeat->Draw(*dc, T.WorldToDevice(), arcCase, 12 * T.GetFontMultiple());
}

bool CDVKwinView::IsArcEditing() const {
    const CRepeatList* repeat = RepeatList();
    return repeat && repeat->m_bRangeEditing;
}

void CDVKwinView::ArcEditPress(CDPoint world, bool shift) {
    // a range point is taken as it is: snapped with Shift, never rounded
    if (shift)
        world = SnapPoint(world);
    if (RepeatList()->OnLButtonDown(m_viewInf.WorldToDevice(), {world.x, world.y}))
        viewport()->update();
}

void CDVKwinView::ArcEditMove(CDPoint world, bool shift) {
    bool snapped = false;
    if (shift && m_site.pConditionList) {
        CDPoint nearest;
        m_site.pConditionList->FindNearPoint(world, GetCase(), nearest);
        if (nearest.IsValidPoint()) {
            world = nearest;
            snapped = true;
        }
    }
    if (RepeatList()->OnMouseMove({world.x, world.y}, snapped))
        viewport()->update();
}

void CDVKwinView::ArcEditRelease() {
    CRepeatList* repeat = RepeatList();
    if (!repeat || !repeat->OnLButtonUp())
        return;
    viewport()->update();
    if (CMainFrame* frame = MainFrame())
        SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
}

void CDVKwinView::EndArcEditing() {
    RepeatList()->OnLButtonUp();
    if (CMainFrame* frame = MainFrame())
        SendMessage(frame, UWM_END_ARC_EDIT);
    // the frame clears the flag of its active case's list; this view's list is ended in any case
    RepeatList()->m_bRangeEditing = FALSE;
    viewport()->update();
}

bool CDVKwinView::PickPointForDialog(CDPoint world, bool shift) {
    if (!ViewPointPick::IsWaiting())
        return false;
    world = shift ? SnapPoint(world) : RoundPoint(world);
    ViewPointPick::Pick(world.x, world.y);
    viewport()->update();
    return true;
}
