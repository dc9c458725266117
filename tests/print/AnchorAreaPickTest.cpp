// The anchor works from the menu on the sample site: a layout area picked on the slope face in the
// section view, its anchors made along the face and run; picks off the ground and an area without a
// count or spacing are refused.
#include "../app/SiteFrameFixture.h"

#include "Anchor.h"
#include "Case.h"
#include "DVKwinView.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "PlanMethodCommands.h"
#include "Shapes.h"
#include "Taisakukou.h"
#include "WaterKickUpDlgs.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kSample = QStringLiteral(DVK_BINARY_DIR "/examples/sample.dw7");

void Click(QWidget* w, QPoint pos) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent ev(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                       type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &ev);
    }
}

class AnchorAreaPickTest : public SiteFrameFixture {
protected:
    void SetUp() override {
        SiteFrameFixture::SetUp();
        InstallPlanMethodCommands();
    }
    // Clicks the view at the world point; gives the point the view picked (rounded).
    CDPoint ClickAt(CDVKwinView* view, double x, double y) {
        const QPoint p = view->GetViewInf().LPtoDP(CDPoint(x, y));
        Click(view->viewport(), p);
        ViewInf T = view->GetViewInf();
        T.m_ptScroll = view->GetScrollPosition();
        return CDVKwinView::RoundPoint(T.DPtoLP(p));
    }
    static QString Cell(QTableWidget* t, int r, int c) {
        return t->item(r, c) ? t->item(r, c)->text() : QString();
    }
};

TEST_F(AnchorAreaPickTest, AreaPickedOnTheFaceMakesItsAnchorsAlongTheFace) {
    ASSERT_TRUE(OpenSitePath(kSample));
    CDVKwinView* view = frame->GetActiveCaseView();
    ASSERT_TRUE(view);
    view->viewport()->repaint();
    CMessageBoxRecorder boxes;
    ASSERT_TRUE(frame->ExecuteCommand(ID_ANCHOR_ORDER));
    boxes.Clear(); // the confirmation of the view's case as the ground after the works
    CAnchorWorksDlg* dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<CAnchorWorksDlg*>(w); d && d->isVisible())
            dlg = d;
    ASSERT_TRUE(dlg);
    const CShape* ground =
        view->GetCase()->GetActiveShape(SHAPE_TOPOGRAPH, view->GetCase()->GetConditionList());
    ASSERT_TRUE(ground);
    QTableWidget* areas = dlg->m_pAreas;

    // without "画面で指定" the click is the view's own
    ClickAt(view, 28.0, 25.0);
    EXPECT_TRUE(Cell(areas, 0, 0).isEmpty());
    dlg->m_pPickArea->setChecked(true);
    // off the ground's ends nothing is taken; on it the point goes on the face, start then end
    ClickAt(view, 10.0, 25.0);
    EXPECT_TRUE(Cell(areas, 0, 0).isEmpty());
    const CDPoint a = ClickAt(view, 26.0, 27.0);
    const CDPoint b = ClickAt(view, 47.0, 40.0);
    ASSERT_GT(a.x, 20.0);
    ASSERT_LT(a.x, 30.0) << "the area reaches over the toe's vertex";
    EXPECT_EQ(Cell(areas, 0, 0).toDouble(), a.x);
    EXPECT_NEAR(Cell(areas, 0, 1).toDouble(), ground->GetY(a.x), 1e-9);
    EXPECT_EQ(Cell(areas, 0, 2).toDouble(), b.x);
    EXPECT_NEAR(Cell(areas, 0, 3).toDouble(), ground->GetY(b.x), 1e-9);
    EXPECT_TRUE(Cell(areas, 1, 0).isEmpty());

    // an area without a count or spacing is refused and nothing runs
    const char* form[] = {"1.2", "2.0", "5.0", "1.0"};
    for (int i = 0; i < 4; ++i)
        dlg->m_pEdit[i]->setText(QString::fromLatin1(form[i]));
    for (const auto& [c, text] : {std::pair{8, "20"}, {9, "8"}, {7, "1"}})
        areas->setItem(0, c, new QTableWidgetItem(QString::fromLatin1(text)));
    dlg->OnCalc();
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QStringLiteral("1行目の配置範囲")))
        << boxes.Texts()[0].toStdString();
    CAnchorData& d = *view->GetTaisakukou()->GetAnchorData(12);
    EXPECT_TRUE(d.m_aArea.empty());

    // three anchors from the upper end, the first 1 m down the face, the last at the lower end
    areas->setItem(0, 5, new QTableWidgetItem(QStringLiteral("3")));
    boxes.Clear();
    dlg->OnCalc();
    EXPECT_EQ(boxes.Texts(), QStringList());
    ASSERT_EQ(d.m_aArea.size(), 1u);
    const CAnchorHaitiArea& area = d.m_aArea[0];
    for (const QPointF& p : area.m_line)
        EXPECT_NEAR(p.y(), ground->GetY(p.x()), 1e-9) << p.x();
    EXPECT_EQ(area.m_line.size(), 3u) << "the face's vertex between the ends";
    ASSERT_EQ(d.m_aAnchor.size(), 3u);
    // evenly spread over the face: 1 m and 1 + (L - 1)/2 from the upper end (both on its straight
    // stretch down to the toe's vertex), the last at the lower end
    const QPointF upper(b.x, ground->GetY(b.x));
    const double spread[] = {1.0, 1.0 + (area.Length() - 1.0) / 2};
    for (size_t k = 0; k < 3; ++k) {
        const CAnchor& anchor = d.m_aAnchor[k];
        EXPECT_EQ(anchor.m_nArea, 0);
        EXPECT_EQ(anchor.m_nStage, static_cast<int>(k) + 1);
        EXPECT_NEAR(anchor.m_head.y(), ground->GetY(anchor.m_head.x()), 1e-9);
        EXPECT_EQ(anchor.m_dTheta, 20.0);
        EXPECT_EQ(anchor.m_dLf, 8.0);
        if (k < 2)
            EXPECT_NEAR(std::hypot(anchor.m_head.x() - upper.x(), anchor.m_head.y() - upper.y()), spread[k],
                        1e-9);
    }
    EXPECT_NEAR(d.m_aAnchor[2].m_head.x(), a.x, 1e-9);
    EXPECT_NEAR(d.m_aAnchor[2].m_head.y(), ground->GetY(a.x), 1e-9);
    EXPECT_EQ(dlg->Grid()->rowCount(), 4) << "the initial state and the three rows";

    // the dialog opened again shows the area with its anchors' angle and free length
    dlg->OnClose();
    ASSERT_TRUE(frame->ExecuteCommand(ID_ANCHOR_ORDER));
    dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d2 = dynamic_cast<CAnchorWorksDlg*>(w); d2 && d2->isVisible())
            dlg = d2;
    ASSERT_TRUE(dlg);
    EXPECT_EQ(Cell(dlg->m_pAreas, 0, 0).toDouble(), a.x);
    EXPECT_EQ(Cell(dlg->m_pAreas, 0, 5), QStringLiteral("3"));
    EXPECT_EQ(Cell(dlg->m_pAreas, 0, 8), QStringLiteral("20"));
    EXPECT_TRUE(Cell(dlg->m_pAnchors, 0, 0).isEmpty()) << "area anchors are not entered anchors";
    dlg->OnClose();
}

} // namespace
