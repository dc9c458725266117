// The load input dialog of the load pane and the slope-frame load aid.
#include "InputFixture.h"

#include "Case.h"
#include "HanSetteiDlg.h"
#include "InputOverloadDlg.h"
#include "InputOverloadWakuDlg.h"
#include "InputWnd.h"
#include "IwPanes.h"
#include "SpreadSheet7.h"
#include "UnitFilter.h"
#include "Z_Edit.h"
#include "Z_Label.h"
#include "resource.h"

#include <QtCore/QFile>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

class OverloadFixture : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        m_si = CUnitFilter::m_bSIUnit;
        CUnitFilter::m_bSIUnit = 1;
        // topography: flat, a slope 6 m wide rising 8 m (10 m long), flat again
        topo = SetPoints(SHAPE_TOPOGRAPH, {{-10, 0}, {0, 0}, {6, 8}, {20, 8}});
        load = static_cast<CSpOverLoad*>(List()->CreateShape(SHAPE_OVERLOAD));
        List()->SetEditable(SHAPE_OVERLOAD, 0);
        InputHost().inputScreenActive = [this] { return inputScreen; };
        InputHost().activeCase = [this] { return activeCase; };
        InputHost().pHanSettei = &han;
        dlg = std::make_unique<CInputOverloadDlg>();
        dlg->OnInitDialog();
        dlg->SetShapeName(load->GetName(), SHAPE_OVERLOAD, 0);
        frame.Reset();
    }
    void TearDown() override {
        dlg.reset();
        CUnitFilter::m_bSIUnit = m_si;
        InputFixture::TearDown();
    }
    CDPoint Pick(double x) { return CDPoint(x, 0.0); }

    int m_si = 1;
    bool inputScreen = true;
    CCase* activeCase = nullptr;
    CHanSettei han;
    CShape* topo = nullptr;
    CSpOverLoad* load = nullptr;
    std::unique_ptr<CInputOverloadDlg> dlg;
};

TEST_F(OverloadFixture, PicksFillTheRangeInTurnAndEveryChangeReachesTheLoad) {
    // A distributed load: picks go to X1, X2, X1; each one is stored and laid along the ground.
    for (double x : {1.0, 5.0, 2.0}) {
        const CDPoint p = Pick(x);
        EXPECT_EQ(dlg->SetPoint(&p), 1);
    }
    EXPECT_EQ(load->m_dX1, 2.0);
    EXPECT_EQ(load->m_dX2, 5.0);
    EXPECT_EQ(frame.nChanged, 3);
    EXPECT_TRUE(frame.bModified);
    EXPECT_NEAR(load->GetTotalLength(), 3.0 * 10.0 / 6.0, 1e-9);

    // Typing X2 makes the next pick go to X2 again; typing X1 sends it back to X1.
    dlg->GetEditX2()->SetValue(4.0);
    dlg->OnChangeX2();
    CDPoint p = Pick(3.0);
    dlg->SetPoint(&p);
    EXPECT_EQ(load->m_dX2, 3.0);
    dlg->GetEditX1()->SetValue(0.5);
    dlg->OnChangeX1();
    p = Pick(1.5);
    dlg->SetPoint(&p);
    EXPECT_EQ(load->m_dX1, 1.5);

    // Intensities typed by the user (through the edits' own change signal).
    dlg->GetEditQ1()->setFocus();
    dlg->GetEditQ1()->clear();
    QTest::keyClicks(dlg->GetEditQ1(), QStringLiteral("12.5"));
    EXPECT_EQ(load->m_dQ1, 12.5);

    // A concentrated load takes every pick as its point of action.
    dlg->GetKindRadio(1)->setChecked(true);
    dlg->OnSyutyu();
    EXPECT_EQ(load->m_nKind, 1);
    for (double x : {7.0, 8.0}) {
        p = Pick(x);
        dlg->SetPoint(&p);
        EXPECT_EQ(load->m_dX1, x);
    }
    EXPECT_EQ(load->m_dX2, 3.0);

    // Without an editable load nothing is taken.
    List()->SetEditable(SHAPE_OVERLOAD, 5);
    frame.Reset();
    EXPECT_EQ(dlg->SetPoint(&p), 0);
    dlg->OnWakuAid();
    dlg->OnOrdinary();
    EXPECT_EQ(frame.nChanged, 0);
}

TEST_F(OverloadFixture, KindDirectionAndFlagRules) {
    load->m_nKind = 1;
    load->m_nDirection = 1;
    dlg->UpdateGrid();
    EXPECT_EQ(dlg->GetXLabel()->GetCaption(), QStringLiteral("作用点     X ="));
    EXPECT_EQ(dlg->GetQLabel()->GetCaption(), QStringLiteral("集中荷重  Q ="));
    EXPECT_TRUE(dlg->GetEditX2()->isHidden());
    EXPECT_FALSE(dlg->GetConcentratedUnitLabel()->isHidden());
    EXPECT_TRUE(dlg->GetDirectionRadio(2)->isEnabled());
    EXPECT_FALSE(dlg->GetAidButton()->isEnabled());
    EXPECT_FALSE(dlg->GetEditAngle()->isEnabled());

    // The angle edit is open for direction 3 only; its value goes into the load.
    dlg->GetDirectionRadio(3)->setChecked(true);
    dlg->OnDirection(3);
    EXPECT_EQ(load->m_nDirection, 3);
    EXPECT_TRUE(dlg->GetEditAngle()->isEnabled());
    dlg->GetEditAngle()->SetValue(-30.0);
    dlg->OnChangeAngle();
    EXPECT_EQ(load->m_dAngle, -30.0);

    // Back to a distributed load: the direction becomes vertical in the dialog and in the load.
    dlg->GetKindRadio(0)->setChecked(true);
    dlg->OnBunpu();
    EXPECT_EQ(load->m_nKind, 0);
    EXPECT_EQ(load->m_nDirection, 0);
    EXPECT_TRUE(dlg->GetDirectionRadio(0)->isChecked());
    EXPECT_FALSE(dlg->GetDirectionRadio(0)->isEnabled());
    EXPECT_FALSE(dlg->GetEditAngle()->isEnabled());
    EXPECT_TRUE(dlg->GetAidButton()->isEnabled());
    EXPECT_EQ(dlg->GetXLabel()->GetCaption(), QStringLiteral("作用範囲  X ="));
    EXPECT_TRUE(dlg->GetConcentratedUnitLabel()->isHidden());
    EXPECT_EQ(frame.nChanged, 3);

    // Switching the kind redraws the load at once: a range along the ground, a point load at X1.
    load->m_dX1 = 1.0;
    load->m_dX2 = 5.0;
    dlg->UpdateGrid();
    dlg->OnBunpu();
    EXPECT_NEAR(load->GetTotalLength(), 4.0 * 10.0 / 6.0, 1e-9);
    dlg->GetKindRadio(1)->setChecked(true);
    dlg->OnSyutyu();
    ASSERT_EQ(load->GetSize(), 1);
    EXPECT_EQ(load->GetAt(0)->x, 1.0);
    frame.Reset();

    // Of the two states and of the two forces one always stays on.
    struct Pair {
        QCheckBox* a;
        QCheckBox* b;
        void (CInputOverloadDlg::*onA)();
        int* flagA;
        int* flagB;
    };
    const Pair pairs[] = {
        {dlg->GetOrdinaryCheck(), dlg->GetSeismicCheck(), &CInputOverloadDlg::OnOrdinary, &load->m_bOrdinary,
         &load->m_bSeismic},
        {dlg->GetSeismicCheck(), dlg->GetOrdinaryCheck(), &CInputOverloadDlg::OnSeismic, &load->m_bSeismic,
         &load->m_bOrdinary},
        {dlg->GetSlidingCheck(), dlg->GetResistingCheck(), &CInputOverloadDlg::OnAddSliding,
         &load->m_bAddSliding, &load->m_bAddResisting},
        {dlg->GetResistingCheck(), dlg->GetSlidingCheck(), &CInputOverloadDlg::OnAddResisting,
         &load->m_bAddResisting, &load->m_bAddSliding},
    };
    for (const Pair& pr : pairs) {
        *pr.flagA = 1;
        *pr.flagB = 0;
        dlg->UpdateGrid();
        pr.a->setChecked(false);
        (dlg.get()->*pr.onA)();
        EXPECT_EQ(*pr.flagA, 0);
        EXPECT_EQ(*pr.flagB, 1);
        EXPECT_TRUE(pr.b->isChecked());
        // With the other one on, switching off stays off.
        pr.a->setChecked(true);
        (dlg.get()->*pr.onA)();
        pr.a->setChecked(false);
        (dlg.get()->*pr.onA)();
        EXPECT_EQ(*pr.flagA, 0);
        EXPECT_TRUE(pr.b->isChecked());
    }
}

TEST_F(OverloadFixture, RenameRefusesAnEmptyNameAndCorrectsDuplicates) {
    const QString before = load->GetName();
    dlg->GetNameEdit()->clear();
    dlg->m_bNameChanged = true;
    dlg->OnNameKillFocus();
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("荷重名を入力してください")});
    EXPECT_EQ(load->GetName(), before);
    // A change of a value meanwhile does not store the unconfirmed empty name either.
    dlg->GetEditQ1()->SetValue(3.0);
    dlg->OnChangeQ();
    EXPECT_EQ(load->GetName(), before);

    std::vector<std::pair<int, int>> renamed;
    frame.SetMessageHandler(UWM_SHAPE_RENAMED, [&](WPARAM w, LPARAM l) -> LRESULT {
        renamed.push_back({static_cast<int>(w), static_cast<int>(l)});
        return 0;
    });
    dlg->GetNameEdit()->setText(QStringLiteral("のり枠"));
    dlg->m_bNameChanged = true;
    dlg->OnNameKillFocus();
    EXPECT_EQ(load->GetName(), QStringLiteral("のり枠"));
    EXPECT_EQ(renamed, (std::vector<std::pair<int, int>>{{SHAPE_OVERLOAD, 0}}));
    EXPECT_FALSE(dlg->m_bNameChanged);

    // A second load of the same name is renamed by the condition list.
    CShape* second = List()->CreateShape(SHAPE_OVERLOAD);
    List()->SetEditable(SHAPE_OVERLOAD, 1);
    dlg->UpdateGrid();
    dlg->GetNameEdit()->setText(QStringLiteral("のり枠"));
    dlg->m_bNameChanged = true;
    dlg->OnNameKillFocus();
    EXPECT_NE(second->GetName(), QStringLiteral("のり枠"));
    EXPECT_EQ(dlg->GetNameEdit()->text(), second->GetName());
}

TEST_F(OverloadFixture, EditingFollowsTheActiveCaseAndTheUnits) {
    CCase inputCase;
    activeCase = &inputCase;
    inputScreen = false;
    dlg->UpdateGrid();
    for (QWidget* w : std::initializer_list<QWidget*>{dlg->GetNameEdit(), dlg->GetEditX1(), dlg->GetEditQ1(),
                                                      dlg->GetKindRadio(1), dlg->GetOrdinaryCheck(),
                                                      dlg->GetAidButton(), dlg->GetDirectionRadio(1)})
        EXPECT_FALSE(w->isEnabled());
    inputScreen = true;
    dlg->UpdateGrid();
    EXPECT_TRUE(dlg->GetEditX1()->isEnabled());
    EXPECT_TRUE(dlg->GetAidButton()->isEnabled());

    // Without an editable load the controls are emptied and disabled.
    load->m_dX1 = 4.0;
    dlg->UpdateGrid();
    EXPECT_EQ(dlg->GetEditX1()->GetValue(), 4.0);
    List()->SetEditable(SHAPE_OVERLOAD, 3);
    dlg->UpdateGrid();
    EXPECT_TRUE(dlg->GetEditX1()->IsEmpty());
    EXPECT_FALSE(dlg->GetOrdinaryCheck()->isChecked());
    EXPECT_FALSE(dlg->GetEditX1()->isEnabled());

    dlg->SetUnit(false);
    EXPECT_EQ(dlg->GetUnitLabel()->GetCaption(), QStringLiteral("(tf/m{^2})"));
    EXPECT_EQ(dlg->GetConcentratedUnitLabel()->GetCaption(), QStringLiteral("(tf/m)"));
    dlg->SetUnit(true);
    EXPECT_EQ(dlg->GetUnitLabel()->GetCaption(), QStringLiteral("(kN/m{^2})"));
    EXPECT_EQ(dlg->GetEditQ1()->GetDecimals(), CUnitFilter::ValidDigit(32));
}

TEST_F(OverloadFixture, LoadPaneHostsTheDialogInTheInputBar) {
    CInputWnd wnd;
    auto* pane = static_cast<CIwOverloadWnd*>(wnd.m_pPanes[4]);
    ASSERT_NE(pane->GetOverloadDlg(), nullptr);
    load->m_dX1 = 1.0;
    load->m_dX2 = 3.0;
    wnd.ShowEditable(SHAPE_OVERLOAD, 0);
    EXPECT_EQ(wnd.GetActiveKind(), 4);
    EXPECT_EQ(pane->GetOverloadDlg()->GetEditX2()->GetValue(), 3.0);
    EXPECT_EQ(pane->GetIndex(), 0);
    frame.Reset();
    const CDPoint p(2.0, 0.0);
    wnd.InputPoint(&p);
    EXPECT_EQ(load->m_dX1, 2.0);
    EXPECT_EQ(frame.nChanged, 1);
    // The point-row commands do nothing on the load tab.
    wnd.InsertRow();
    wnd.DeleteRow();
    EXPECT_EQ(load->m_dX1, 2.0);
}

TEST_F(OverloadFixture, LeavingTheNameEditUnchangedDoesNotModifyTheSite) {
    // Focus passing through the name edit redraws, but a site whose load did not change stays saved.
    dlg->UpdateGrid();
    dlg->OnNameKillFocus();
    EXPECT_EQ(frame.nChanged, 1);
    EXPECT_FALSE(frame.bModified);
    // A typed value still marks it.
    dlg->GetEditQ1()->SetValue(3.0);
    dlg->OnChangeQ();
    EXPECT_EQ(load->m_dQ1, 3.0);
    EXPECT_TRUE(frame.bModified);
}

TEST_F(OverloadFixture, HintShowsTheExplanationAndIgnoresEscape) {
    QString title;
    InputHost().runModal = [&](QDialog* d) {
        title = d->windowTitle();
        d->show();
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        return static_cast<int>(QDialog::Accepted);
    };
    dlg->OnHint();
    EXPECT_EQ(title, QStringLiteral("荷重の説明"));
    EXPECT_EQ(frame.nChanged, 0);

    // The button shows its picture large enough to be recognised.
    QPushButton* hint = nullptr;
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (b->toolTip() == QStringLiteral("Hint"))
            hint = b;
    ASSERT_NE(hint, nullptr);
    EXPECT_GE(hint->iconSize().width(), 60);
}

TEST_F(OverloadFixture, AidNeedsARangeOfSomeWidth) {
    int opened = 0;
    InputHost().runModal = [&](QDialog*) {
        ++opened;
        return static_cast<int>(QDialog::Rejected);
    };
    const QString missing = QStringLiteral("のり枠荷重のかかる作用範囲 X をあらかじめ入力してください。");
    const QString noWidth = QStringLiteral("のり枠荷重のかかる作用範囲 X の始点と終点が同じです。");
    struct Case {
        double x1, x2;
        QString text;
    };
    const Case cases[] = {{DVK_NODATA, 5.0, missing}, {1.0, DVK_NODATA, missing}, {3.0, 3.0, noWidth}};
    for (const Case& c : cases) {
        boxes.Clear();
        dlg->GetEditX1()->SetValue(c.x1);
        dlg->GetEditX2()->SetValue(c.x2);
        dlg->OnWakuAid();
        EXPECT_EQ(boxes.Texts(), QStringList{c.text});
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(load->m_dQ1, DVK_NODATA);

    // With a range the aid opens with the topography lent to the load, and takes it back after.
    dlg->GetEditX1()->SetValue(0.0);
    dlg->GetEditX2()->SetValue(6.0);
    const CShape* lent = nullptr;
    InputHost().runModal = [&](QDialog* d) {
        lent = load->m_pBaseShape;
        auto* aid = static_cast<CInputOverloadWakuDlg*>(d);
        EXPECT_NEAR(aid->GetL(), 10.0, 1e-9);
        aid->GetEdit(CInputOverloadWakuDlg::IDC_WAKU_B)->SetValue(200);
        aid->GetEdit(CInputOverloadWakuDlg::IDC_WAKU_H)->SetValue(200);
        aid->GetEdit(CInputOverloadWakuDlg::IDC_WAKU_LX)->SetValue(2.0);
        aid->GetEdit(CInputOverloadWakuDlg::IDC_WAKU_LY)->SetValue(2.0);
        aid->GetEdit(CInputOverloadWakuDlg::IDC_GAMMA_C)->SetValue(23.0);
        aid->Recalc(true);
        aid->OnAssign();
        return aid->result();
    };
    frame.Reset();
    dlg->OnWakuAid();
    EXPECT_EQ(lent, topo);
    EXPECT_EQ(load->m_pBaseShape, nullptr);
    EXPECT_EQ(load->m_dQ1, 1.46);
    EXPECT_EQ(dlg->GetEditQ2()->GetValue(), 1.46);
    EXPECT_EQ(load->m_dWakuB, 200.0);
    EXPECT_GE(frame.nChanged, 1);
}

// ---------------------------------------------------------------------------------------------
// The aid on its own

class WakuFixture : public OverloadFixture {
protected:
    void SetUp() override {
        OverloadFixture::SetUp();
        load->m_dX1 = 0.0;
        load->m_dX2 = 6.0;
        load->SetDrawingData(topo, 0);
        aid = std::make_unique<CInputOverloadWakuDlg>();
    }
    void TearDown() override {
        aid.reset();
        OverloadFixture::TearDown();
    }
    void Frame(double b, double h, double lx, double ly, double gc) {
        load->m_dWakuB = b;
        load->m_dWakuH = h;
        load->m_dWakuLx = lx;
        load->m_dWakuLy = ly;
        load->m_dGammaC = gc;
    }
    std::unique_ptr<CInputOverloadWakuDlg> aid;
};

TEST_F(WakuFixture, LoadPerSliceWidthFromTheFrameWeight) {
    // b = h = 0.2 m, lx = ly = 2 m, γc = 23 kN/m³:
    //   W = 0.2·0.2·(2 + 2 − 0.2)·23 = 3.496 kN, q_line = 3.496 / 4 = 0.874 kN/m²,
    //   L = 10 m over |0 − 6| m: q = 0.874·10/6 = 1.4567 → 1.46 kN/m².
    Frame(200, 200, 2.0, 2.0, 23.0);
    aid->SetLoad(load, topo->GetName());
    aid->OnInitDialog();
    EXPECT_EQ(aid->GetLineText(), QStringLiteral("0.874"));
    EXPECT_EQ(aid->GetQ(), 1.46);
    EXPECT_EQ(aid->GetQText(), QStringLiteral("1.46"));
    EXPECT_EQ(aid->GetEdit(CInputOverloadWakuDlg::IDC_WAKU_B)->GetValue(), 200.0);

    // With filling he = 0.1 m of γe = 18: W = 3.496 + 1.8·1.8·0.1·18 = 9.328, q_line = 2.332,
    // q = 2.332·10/6 = 3.8867 → 3.89. The check box stores what the edits hold.
    aid->GetEdit(CInputOverloadWakuDlg::IDC_WAKU_HE)->SetValue(100);
    aid->GetEdit(CInputOverloadWakuDlg::IDC_GAMMA_E)->SetValue(18.0);
    aid->GetFillingCheck()->setChecked(true);
    aid->OnFilling();
    EXPECT_EQ(load->m_bFilling, 1);
    EXPECT_EQ(load->m_dWakuHe, 100.0);
    EXPECT_EQ(aid->GetLineText(), QStringLiteral("2.332"));
    EXPECT_EQ(aid->GetQ(), 3.89);

    // An edit left empty leaves both results empty; "代入" then writes the missing value.
    aid->GetEdit(CInputOverloadWakuDlg::IDC_WAKU_H)->SetText(QString());
    aid->Recalc(true);
    EXPECT_EQ(load->m_dWakuH, DVK_NODATA);
    EXPECT_TRUE(aid->GetLineText().isEmpty());
    EXPECT_TRUE(aid->GetQText().isEmpty());
    EXPECT_FALSE(aid->GetPrintButton()->isEnabled());
    load->m_dQ1 = load->m_dQ2 = 5.0;
    aid->OnAssign();
    EXPECT_EQ(load->m_dQ1, DVK_NODATA);
    EXPECT_EQ(load->m_dQ2, DVK_NODATA);
    EXPECT_EQ(aid->result(), IDOK);
}

TEST_F(WakuFixture, QScalesWithSlopeLengthOverRangeWidth) {
    // X1 = 0, X2 = 10 and L = 12: q is 1.2 times the load per topography line.
    topo->RemoveAll();
    for (const CDPoint& p : {CDPoint(0, 0), CDPoint(10, std::sqrt(144.0 - 100.0))})
        topo->Add(new CDPoint(p.x, p.y));
    load->m_dX2 = 10.0;
    load->SetDrawingData(topo, 0);
    Frame(300, 300, 2.0, 2.5, 20.0);
    aid->SetLoad(load, QString());
    aid->OnInitDialog();
    EXPECT_NEAR(aid->GetL(), 12.0, 1e-9);
    const double line = aid->GetLineText().toDouble();
    EXPECT_NEAR(aid->GetQ(), CUnitFilter::RoundUnit2(line * 1.2, 32), 1e-12);

    // A range without width gives no q rather than a division by zero.
    load->m_dX2 = 0.0;
    aid->Recalc(false);
    EXPECT_EQ(aid->GetQ(), DVK_NODATA);
    EXPECT_FALSE(aid->GetLineText().isEmpty());
}

TEST_F(WakuFixture, FillingControlsAndReferenceValues) {
    aid->SetLoad(load, QString());
    aid->OnInitDialog();
    EXPECT_FALSE(aid->GetEdit(CInputOverloadWakuDlg::IDC_WAKU_HE)->isEnabled());
    EXPECT_FALSE(aid->GetEdit(CInputOverloadWakuDlg::IDC_GAMMA_E)->isEnabled());
    EXPECT_FALSE(aid->GetGammaEButton()->isEnabled());
    EXPECT_EQ(aid->GetGammaUnitLabel()->GetCaption(), QStringLiteral("(kN/m{^3})"));
    aid->GetFillingCheck()->setChecked(true);
    aid->OnFilling();
    EXPECT_TRUE(aid->GetEdit(CInputOverloadWakuDlg::IDC_GAMMA_E)->isEnabled());
    EXPECT_TRUE(aid->GetGammaEButton()->isEnabled());

    // The pickers choose a row of the application's reference data.
    long pickRow = 2;
    QString pickedTitle;
    InputHost().runModal = [&](QDialog* d) {
        auto* picker = static_cast<CHanBaseDlg*>(d);
        EXPECT_TRUE(picker->IsPickMode());
        EXPECT_EQ(picker->GetOkButton()->text(), QStringLiteral("代入"));
        pickedTitle = d->windowTitle();
        picker->GetGrid()->SetActiveCell(1, pickRow);
        picker->OnOK();
        return picker->result();
    };
    aid->OnSunpouRef();
    EXPECT_EQ(pickedTitle, QStringLiteral("標準枠断面の登録"));
    EXPECT_EQ(load->m_dWakuB, 200.0);
    EXPECT_EQ(load->m_dWakuH, 200.0);
    EXPECT_EQ(aid->GetEdit(CInputOverloadWakuDlg::IDC_WAKU_B)->GetValue(), 200.0);

    aid->OnJuuryoRef(1); // row 2 of the filling materials: "植生土のう"
    EXPECT_EQ(load->m_dGammaE, 18.0);
    CUnitFilter::m_bSIUnit = 0;
    aid->OnJuuryoRef(1);
    EXPECT_EQ(load->m_dGammaE, 1.8);
    pickRow = 3;
    aid->OnJuuryoRef(0);
    EXPECT_EQ(load->m_dGammaC, 2.3);
    EXPECT_TRUE(han.m_aJuuryo[0][2].m_strName == QStringLiteral("コンクリート"));

    // Cancel in the picker changes nothing.
    InputHost().runModal = [](QDialog*) { return static_cast<int>(QDialog::Rejected); };
    aid->OnSunpouRef();
    EXPECT_EQ(load->m_dWakuB, 200.0);
}

} // namespace

namespace {

TEST_F(WakuFixture, CalculationSheetIsAskedOfTheCaseView) {
    Frame(200, 200, 2.0, 2.0, 23.0);
    // The print button asks the case view, and only when q is known.
    CCmdTarget view;
    int printed = 0;
    view.SetCommandHandler(ID_PRINT_FRAME_LOAD, [&] { ++printed; });
    aid->SetView(&view);
    aid->SetLoad(load, QString());
    aid->OnInitDialog();
    EXPECT_TRUE(aid->GetPrintButton()->isEnabled());
    aid->OnPrint();
    EXPECT_EQ(printed, 1);
    aid->GetEdit(CInputOverloadWakuDlg::IDC_GAMMA_C)->SetText(QString());
    aid->Recalc(true);
    EXPECT_FALSE(aid->GetPrintButton()->isEnabled());
    aid->OnPrint();
    EXPECT_EQ(printed, 1);
}

} // namespace
