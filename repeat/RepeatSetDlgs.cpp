/*
 * Lets the user edit one setting of the circle search in a modal dialog: the ranges of centres and
 * radii, a pass or no-pass line, or the strata that circles must not cross. SetData loads a
 * working copy, OnInitDialog shows it, ReadControls checks the entries and takes them into the
 * copy, and WriteBack stores the copy in the setting. SetData therefore has to come before the
 * dialog is shown. ShowRepeatSetDlg chooses the dialog by kind, then discards results that rest on
 * a changed setting and starts mouse editing if asked for.
 */
#include "RepeatSetDlgs.h"

#include "ArcCase.h"
#include "RepeatList.h"
#include "RepeatSearch.h"
#include "MessageBox.h"
#include "Z_Edit.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

// The button that accepts the dialog and asks for mouse editing afterwards.
static QPushButton* AddMouseEditButton(CCalcLibDlg* dlg, bool* requested) {
    // The box is searched among the dialog's children, so the call has to follow FinishLayout, as
    // in both constructors. Without a box no button is made and null is returned.
    auto* box = dlg->findChild<QDialogButtonBox*>();
    QPushButton* button =
        box ? box->addButton(QStringLiteral("マウスで修正"), QDialogButtonBox::ActionRole) : nullptr;
    if (button)
        QObject::connect(button, &QPushButton::clicked, dlg, [dlg, requested] {
            *requested = true;
            // The request is taken back when OnOK refuses the entries; otherwise a later plain OK
            // on corrected values would start mouse editing too.
            if (!dlg->OnOK())
                *requested = false;
        });
    return button;
}

namespace {

bool Entered(RepPoint p) {
    // A point with only one coordinate counts as not entered.
    return IsValidValue(p.x) && IsValidValue(p.y);
}

bool SamePoint(RepPoint a, RepPoint b) {
    return SameValue(a.x, b.x) && SameValue(a.y, b.y);
}

// Captions of the edit rows by kind; empty: the row is not offered.
QString RowCaption(int kind, int row) {
    // An empty caption does more than hide a label: IsUsed goes by it, and so do the showing and
    // reading of the cells. Kind 2, for example, has only the rows X, Y and P2.
    switch (row) {
    case CArcSetDlg::rowX:
        return kind == 3 ? QString() : QStringLiteral("中心 X");
    case CArcSetDlg::rowY:
        return kind == 3 ? QString() : QStringLiteral("中心 Y");
    case CArcSetDlg::rowS:
        if (kind == 0 || kind == 3)
            return QStringLiteral("円弧の半径");
        if (kind == 1)
            return QStringLiteral("地表からの深度");
        return kind == 4 ? QStringLiteral("通過範囲のピッチ") : QString();
    case CArcSetDlg::rowP1:
        if (kind == 3)
            return QStringLiteral("通過点１");
        return kind == 4 ? QStringLiteral("通過範囲の始点") : QString();
    case CArcSetDlg::rowP2:
        if (kind == 2)
            return QStringLiteral("通過点");
        if (kind == 3)
            return QStringLiteral("通過点２");
        return kind == 4 ? QStringLiteral("通過範囲の終点") : QString();
    default:
        return QString();
    }
}

// Indexed by the kind of the set, 0 to 4, so the order has to follow the kind numbers.
const char* const kKindCaption[5] = {"中心範囲　　＋　円弧の半径", "中心範囲　　＋　深度",
                                     "中心範囲　　＋　通過点１つ", "通過点２つ　＋　円弧の半径",
                                     "中心範囲    ＋　円弧の通過範囲"};

// Start, end and pitch of a range: missing values, a pitch not above 0, an end before the start.
QString CheckRange(double s, double e, double p, const QString& missing) {
    // The missing values are sorted out first, so that the comparisons below see real numbers
    // only. A single value is a valid range: start 10, end 10, pitch 1 passes, while end 9 is
    // refused. The pitch is needed even then.
    if (!IsValidValue(s) || !IsValidValue(e) || !IsValidValue(p))
        return missing;
    if (!(p > 0.0))
        return QStringLiteral("ピッチには0より大きい値を入力してください。");
    if (e < s)
        return QStringLiteral("終了には開始以上の値を入力してください。");
    return QString();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Centre range

CArcSetDlg::CArcSetDlg(QWidget* parent) : CCalcLibDlg(parent) {
    auto* layout = new QGridLayout(this);
    // Each heading serves two sorts of row: start, end and pitch of a range, or X and Y of a
    // point.
    const char* cols[3] = {"開始 / X", "終了 / Y", "ピッチ"};
    for (int c = 0; c < 3; ++c) {
        m_pColLabel[c] = new QLabel(QString::fromUtf8(cols[c]), this);
        layout->addWidget(m_pColLabel[c], 0, c + 1);
    }
    // All rows are created whatever the kind, which is known only once SetData has run;
    // OnInitDialog hides those that do not apply.
    for (int r = 0; r < rowCount; ++r) {
        m_pRowLabel[r] = new QLabel(this);
        layout->addWidget(m_pRowLabel[r], r + 1, 0);
        for (int c = 0; c < 3; ++c) {
            m_pEdit[r][c] = NewNumber();
            layout->addWidget(m_pEdit[r][c], r + 1, c + 1);
        }
    }
    m_pHalfPitch = new QCheckBox(QStringLiteral("ピッチ1/2のメッシュ作成"), this);
    layout->addWidget(m_pHalfPitch, rowCount + 1, 0, 1, 4);
    auto* trace = new QGroupBox(QStringLiteral("外周追跡"), this);
    auto* traceLayout = new QGridLayout(trace);
    const char* traces[3] = {"しない", "する(回数制限なし)", "する(回数)"};
    for (int t = 0; t < 3; ++t) {
        m_pTrace[t] = new QRadioButton(QString::fromUtf8(traces[t]), trace);
        traceLayout->addWidget(m_pTrace[t], t, 0);
        // The signal comes from the button switched off as well as from the one switched on;
        // UpdateControls looks at the state, so both are harmless. No button is checked during
        // construction, so it does not run before m_pTraceCount exists.
        connect(m_pTrace[t], &QRadioButton::toggled, this, [this] { UpdateControls(); });
    }
    m_pTraceCount = new CZ_Edit(trace);
    m_pTraceCount->SetFormat(CZ_Edit::TypeInteger, 0, 0, 999);
    // A field left empty must not read as a number: ReadControls relies on it to ask for the
    // count.
    m_pTraceCount->SetEmptyValue(DVK_NODATA);
    traceLayout->addWidget(m_pTraceCount, 2, 1);
    layout->addWidget(trace, rowCount + 2, 0, 1, 4);
    FinishLayout(layout, rowCount + 3);
    m_pMouseEdit = AddMouseEditButton(this, &m_bMouseEdit);
}

void CArcSetDlg::SetData(CArcSetRadius* set) {
    // The pointer is kept for Differs and WriteBack, and the set itself stays as it is until
    // WriteBack. With a null set the working copy keeps its previous values.
    m_pSet = set;
    if (set)
        m_work = set->ToSpec();
}

// Tells which cells the kind of m_work uses; showing, enabling and reading all go by this one
// answer.
bool CArcSetDlg::IsUsed(int row, int col) const {
    const int kind = m_work.nKind;
    if (RowCaption(kind, row).isEmpty() || col < 0 || col > 2)
        return false;
    // A point has X and Y but no pitch.
    if (row == rowP1 || row == rowP2)
        return col < 2;
    // For kind 4 the two end points give the extent, so only the pitch cell of this row is used.
    if (row == rowS && kind == 4)
        return col == 2;
    return true;
}

CZ_Edit* CArcSetDlg::Edit(int row, int col) const {
    return row >= 0 && row < rowCount && col >= 0 && col < 3 ? m_pEdit[row][col] : nullptr;
}

void CArcSetDlg::OnInitDialog() {
    const int kind = m_work.nKind;
    setWindowTitle((m_pSet ? m_pSet->GetName() + QStringLiteral(" - ") : QString()) +
                   QString::fromUtf8(kKindCaption[std::clamp(kind, 0, 4)]));
    // The lines stand in the order of the row numbers, as r selects both the line here and the row
    // of cells.
    const double values[rowCount][3] = {{m_work.xs, m_work.xe, m_work.xp},
                                        {m_work.ys, m_work.ye, m_work.yp},
                                        {m_work.ss, m_work.se, m_work.sp},
                                        {m_work.p1.x, m_work.p1.y, DVK_NODATA},
                                        {m_work.p2.x, m_work.p2.y, DVK_NODATA}};
    for (int r = 0; r < rowCount; ++r) {
        const QString caption = RowCaption(kind, r);
        m_pRowLabel[r]->setText(caption);
        m_pRowLabel[r]->setVisible(!caption.isEmpty());
        for (int c = 0; c < 3; ++c) {
            m_pEdit[r][c]->setVisible(!caption.isEmpty());
            m_pEdit[r][c]->setEnabled(IsUsed(r, c));
            // A cell not in use is shown empty, but its value stays in m_work, from where
            // ReadControls carries it over.
            m_pEdit[r][c]->SetValue(IsUsed(r, c) ? values[r][c] : DVK_NODATA);
        }
    }
    // Two pass points make no centre mesh: neither half pitch nor outer trace applies.
    const bool mesh = kind != 3;
    m_pHalfPitch->setVisible(mesh);
    m_pHalfPitch->setChecked(m_work.nHalfPitch == 1);
    // The parent of the buttons is the group box, so the count field disappears along with them.
    for (QRadioButton* b : m_pTrace)
        b->parentWidget()->setVisible(mesh);
    // The sign carries the choice: 0 is no trace, a negative value unlimited, a positive one the
    // number of rounds. A stored 3 selects the third button and shows 3, a stored -1 the second
    // with an empty count.
    const int trace = m_work.nOuterTrace == 0  ? traceNone
                      : m_work.nOuterTrace < 0 ? traceUnlimited
                                               : traceCount;
    m_pTrace[trace]->setChecked(true);
    m_pTraceCount->SetValue(m_work.nOuterTrace > 0 ? m_work.nOuterTrace : DVK_NODATA);
    // Needed besides the toggled signal, which does not come when the chosen button was already
    // checked.
    UpdateControls();
}

void CArcSetDlg::UpdateControls() {
    m_pTraceCount->setEnabled(m_pTrace[traceCount]->isChecked());
}

// Builds a new spec from the cells in use, fills the rest from m_work and lets CheckValues judge
// the whole. Returns the message of the refusal, or an empty text when the entries were taken.
QString CArcSetDlg::ReadControls() {
    const int kind = m_work.nKind;
    // Cells not in use read as DVK_NODATA; the lines further down replace that with the stored
    // values.
    auto value = [this](int r, int c) { return IsUsed(r, c) ? m_pEdit[r][c]->GetValue() : DVK_NODATA; };
    ArcSetSpec w;
    w.nKind = kind;
    w.xs = value(rowX, 0), w.xe = value(rowX, 1), w.xp = value(rowX, 2);
    w.ys = value(rowY, 0), w.ye = value(rowY, 1), w.yp = value(rowY, 2);
    w.ss = value(rowS, 0), w.se = value(rowS, 1), w.sp = value(rowS, 2);
    w.p1 = {value(rowP1, 0), value(rowP1, 1)};
    w.p2 = {value(rowP2, 0), value(rowP2, 1)};
    if (kind != 3) {
        w.nHalfPitch = m_pHalfPitch->isChecked() ? 1 : 0;
        if (m_pTrace[traceUnlimited]->isChecked()) {
            w.nOuterTrace = -1;
        } else if (m_pTrace[traceCount]->isChecked()) {
            const double n = m_pTraceCount->GetValue();
            // A count below 1 cannot be stored as a count, because 0 in nOuterTrace stands for no
            // trace and a negative number for an unlimited one.
            if (!IsValidValue(n) || n < 1.0)
                return QStringLiteral("外周追跡の回数を入力してください。");
            w.nOuterTrace = static_cast<int>(std::lround(n));
        }
    }
    // Values of rows the kind does not use stay as they were.
    if (!IsUsed(rowP1, 0))
        w.p1 = m_work.p1;
    if (!IsUsed(rowP2, 0))
        w.p2 = m_work.p2;
    // In effect this is for kind 2. Kind 4 does not use the start cell either, but its pitch was
    // just entered and would be overwritten here with the old one; its start and end are restored
    // on their own below.
    if (!IsUsed(rowS, 0) && kind != 4)
        w.ss = m_work.ss, w.se = m_work.se, w.sp = m_work.sp;
    if (kind == 4)
        w.ss = m_work.ss, w.se = m_work.se;
    // Kind 3 has no centre mesh, so both centre ranges, the half pitch and the trace are carried
    // over unchanged.
    if (kind == 3)
        w.xs = m_work.xs, w.xe = m_work.xe, w.xp = m_work.xp, w.ys = m_work.ys, w.ye = m_work.ye,
        w.yp = m_work.yp, w.nHalfPitch = m_work.nHalfPitch, w.nOuterTrace = m_work.nOuterTrace;
    // CheckValues looks at m_work, so the new values are put there for the check and the former
    // ones come back if it refuses.
    const ArcSetSpec before = m_work;
    m_work = w;
    const QString refusal = CheckValues();
    if (!refusal.isEmpty())
        m_work = before;
    return refusal;
}

// Returns the message for the first problem found, or an empty text. Only values the kind uses are
// looked at, since the others may be missing without harm.
QString CArcSetDlg::CheckValues() const {
    const ArcSetSpec& w = m_work;
    QString e;
    if (w.nKind != 3) {
        e = CheckRange(w.xs, w.xe, w.xp, QStringLiteral("中心範囲のXを入力してください。"));
        if (e.isEmpty())
            e = CheckRange(w.ys, w.ye, w.yp, QStringLiteral("中心範囲のYを入力してください。"));
        if (!e.isEmpty())
            return e;
    }
    switch (w.nKind) {
    case 0:
    case 3:
        e = CheckRange(w.ss, w.se, w.sp, QStringLiteral("円弧の半径を入力してください。"));
        // CheckRange accepts a start of 0 or less, which is no radius. The end is not below the
        // start, so testing the start covers the whole range.
        if (e.isEmpty() && !(w.ss > 0.0))
            e = QStringLiteral("円弧の半径には0より大きい値を入力してください。");
        break;
    case 1:
        e = CheckRange(w.ss, w.se, w.sp, QStringLiteral("地表からの深度を入力してください。"));
        // Unlike a radius, a depth may be 0.
        if (e.isEmpty() && w.ss < 0.0)
            e = QStringLiteral("深度には0以上の値を入力してください。");
        break;
    case 4:
        // CheckRange does not fit here: start and end of this row are carried over for kind 4 and
        // may be missing.
        if (!IsValidValue(w.sp))
            e = QStringLiteral("通過範囲のピッチを入力してください。");
        else if (!(w.sp > 0.0))
            e = QStringLiteral("ピッチには0より大きい値を入力してください。");
        break;
    default:
        break;
    }
    if (!e.isEmpty())
        return e;
    if (w.nKind == 2 && !Entered(w.p2))
        return QStringLiteral("円弧の通過点を入力してください。");
    if (w.nKind == 3) {
        if (!Entered(w.p1) || !Entered(w.p2))
            return QStringLiteral("円弧の通過点を２つ入力してください。");
        // A circle through two points needs a radius of at least half their distance. Points (0,
        // 0) and (6, 8) are 10 apart, so a largest radius of 4 is refused. A range from 3 to 8
        // passes, since only its end is compared.
        const double d = std::hypot(w.p2.x - w.p1.x, w.p2.y - w.p1.y);
        if (d <= 0.0)
            return QStringLiteral("２つの通過点が同じ点です。");
        if (w.se < 0.5 * d)
            return QStringLiteral("半径が通過点の間隔の1/2より小さく、円弧が作れません。");
    }
    if (w.nKind == 4) {
        if (!Entered(w.p1) || !Entered(w.p2))
            return QStringLiteral("円弧の通過範囲を入力してください。");
        if (w.p1.x == w.p2.x && w.p1.y == w.p2.y)
            return QStringLiteral("通過範囲の始点と終点が同じ点です。");
    }
    // What remains is the size: the search refuses a range of too many circles.
    CSearchPlan plan;
    // The dialog has no ground line, so the plan is tried with an empty one and thrown away
    // afterwards; only the answer of Build counts. It comes last because Build gives no reason,
    // and its refusal is put down to the number of circles.
    const RepPolyline noGround;
    if (!plan.Build(w, noGround))
        return QStringLiteral("円弧の数が多すぎます。ピッチを大きくしてください。");
    return QString();
}

bool CArcSetDlg::Differs() const {
    if (!m_pSet)
        return false;
    // Compared with the set as it is now, not with a copy from SetData. The kind is left out,
    // because ReadControls never changes it.
    const ArcSetSpec o = m_pSet->ToSpec();
    const ArcSetSpec& w = m_work;
    return !(SameValue(o.xs, w.xs) && SameValue(o.xe, w.xe) && SameValue(o.xp, w.xp) &&
             SameValue(o.ys, w.ys) && SameValue(o.ye, w.ye) && SameValue(o.yp, w.yp) &&
             SameValue(o.ss, w.ss) && SameValue(o.se, w.se) && SameValue(o.sp, w.sp) &&
             SamePoint(o.p1, w.p1) && SamePoint(o.p2, w.p2) && o.nHalfPitch == w.nHalfPitch &&
             o.nOuterTrace == w.nOuterTrace);
}

void CArcSetDlg::WriteBack() {
    if (m_pSet)
        m_pSet->FromSpec(m_work);
}

// ---------------------------------------------------------------------------------------------
// Pass and no-pass lines

CArcLineDlg::CArcLineDlg(QWidget* parent) : CCalcLibDlg(parent) {
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("X"), this), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Y"), this), 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("始点"), this), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("終点"), this), 2, 0);
    // The fields run start X, start Y, end X, end Y; i / 2 gives the row and i % 2 the column, so
    // i = 2 lands in row 2, column 1. OnInitDialog and ReadControls use the same order.
    for (int i = 0; i < 4; ++i) {
        m_pEdit[i] = NewNumber();
        layout->addWidget(m_pEdit[i], 1 + i / 2, 1 + i % 2);
    }
    FinishLayout(layout, 3);
    m_pMouseEdit = AddMouseEditButton(this, &m_bMouseEdit);
}

// Copies both end points; the line itself changes only in WriteBack.
void CArcLineDlg::SetData(CArcNotLine* line) {
    m_pLine = line;
    if (line) {
        m_start = line->m_ptStart;
        m_end = line->m_ptEnd;
    }
}

void CArcLineDlg::OnInitDialog() {
    // Both sorts of line share this dialog and differ in the title only; without a line the
    // no-pass title is shown.
    const bool pass = m_pLine && m_pLine->GetSettingKind() == CArcSet::kindPassLine;
    setWindowTitle((m_pLine ? m_pLine->GetName() + QStringLiteral(" - ") : QString()) +
                   (pass ? QStringLiteral("通過線") : QStringLiteral("不通過線")));
    const double v[4] = {m_start.x, m_start.y, m_end.x, m_end.y};
    for (int i = 0; i < 4; ++i)
        m_pEdit[i]->SetValue(v[i]);
}

QString CArcLineDlg::ReadControls() {
    const RepPoint s{m_pEdit[0]->GetValue(), m_pEdit[1]->GetValue()};
    const RepPoint e{m_pEdit[2]->GetValue(), m_pEdit[3]->GetValue()};
    if (!Entered(s) || !Entered(e))
        return QStringLiteral("始点と終点の座標を入力してください。");
    // Only exactly equal coordinates are refused; points however close together still make a line.
    if (s.x == e.x && s.y == e.y)
        return QStringLiteral("始点と終点が同じ点です。");
    // Both points are taken over only after every check has passed, so a refusal leaves the former
    // ones in place.
    m_start = s;
    m_end = e;
    return QString();
}

bool CArcLineDlg::Differs() const {
    return m_pLine && !(SamePoint(m_pLine->m_ptStart, m_start) && SamePoint(m_pLine->m_ptEnd, m_end));
}

void CArcLineDlg::WriteBack() {
    if (!m_pLine)
        return;
    m_pLine->m_ptStart = m_start;
    m_pLine->m_ptEnd = m_end;
}

// ---------------------------------------------------------------------------------------------
// Non-passing strata

CStrataChoiceDlg::CStrataChoiceDlg(QWidget* parent, const QString& title) : CCalcLibDlg(parent) {
    setWindowTitle(title);
}

// Makes one check box for each name, in the order of the names. To be called once per dialog,
// since it sets the layout and appends to m_pChecks.
void CStrataChoiceDlg::Build(const QString& caption, const QStringList& names, const std::vector<bool>& given,
                             const QString& needOne) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(caption, this), 0, 0);
    for (int i = 0; i < names.size(); ++i) {
        m_pChecks.push_back(
            new QCheckBox(names[i].isEmpty() ? QStringLiteral("地層%1").arg(i + 1) : names[i], this));
        grid->addWidget(m_pChecks.back(), i + 1, 0);
    }
    m_given = given;
    // The flags given may be fewer or more than the names: with three names, a single true becomes
    // true, false, false. From here on the flags and the boxes share their indexes.
    m_given.resize(m_pChecks.size(), false);
    m_work = m_given;
    m_strNeedOne = needOne;
    FinishLayout(grid, static_cast<int>(names.size()) + 1);
}

void CStrataChoiceDlg::OnInitDialog() {
    for (int i = 0; i < GetCount(); ++i)
        Check(i)->setChecked(m_work[static_cast<size_t>(i)]);
    // An index outside the list leaves the focus where it is.
    if (m_nFocus >= 0 && m_nFocus < GetCount())
        Check(m_nFocus)->setFocus();
}

QString CStrataChoiceDlg::ReadControls() {
    std::vector<bool> work;
    for (int i = 0; i < GetCount(); ++i)
        work.push_back(Check(i)->isChecked());
    // An empty m_strNeedOne means that ticking nothing is allowed; otherwise it is the message
    // that refuses it.
    if (!m_strNeedOne.isEmpty() && std::find(work.begin(), work.end(), true) == work.end())
        return m_strNeedOne;
    m_work = work;
    return QString();
}

CNotStratumDlg::CNotStratumDlg(QWidget* parent)
    : CStrataChoiceDlg(parent, QStringLiteral("不通過層の設定")) {}

void CNotStratumDlg::SetData(const CRepeatList* list, CArcCase* arcCase, int focus) {
    m_pArcCase = arcCase;
    m_nFocus = focus;
    QStringList names;
    std::vector<bool> given;
    // Box i stands for stratum i of the list, and WriteBack relies on that. Without a list there
    // are no boxes, without an arc case none is ticked.
    for (int i = 0; list && i < list->GetTopographStratumCount(); ++i) {
        names << list->GetTopographStratumName(i);
        given.push_back(arcCase && arcCase->IsActive(CArcSet::kindStratum, i));
    }
    Build(QStringLiteral("円弧が通過しない地層："), names, given);
}

void CNotStratumDlg::WriteBack() {
    // Writes the flag of every stratum, changed or not; without an arc case nothing happens.
    for (int i = 0; m_pArcCase && i < GetCount(); ++i)
        m_pArcCase->SetActive(CArcSet::kindStratum, i, Chosen()[static_cast<size_t>(i)] ? TRUE : FALSE);
}

// ---------------------------------------------------------------------------------------------

int ShowRepeatSetDlg(CRepeatList& list, int kind, int index, CArcCase* arcCase) {
    // Results of the arc case are stale when a setting it uses changes.
    const bool results = arcCase && arcCase->GetResultMesh() &&
                         (kind == CArcSet::kindStratum || arcCase->IsActive(kind, index));
    // Stays -1 when no dialog fits, for instance for strata without an arc case.
    int answer = -1;
    bool changed = false;
    bool mouse = false;
    auto run = [&](CCalcLibDlg& dlg) {
        // The confirmation is asked for only when there are results to lose.
        dlg.SetConfirmMessage(results ? TRUE : FALSE, CCalcLibDlg::DefaultConfirmMessage());
        answer = dlg.DoModal();
        // A cancelled dialog, or one accepted without a change, leaves the results alone.
        changed = answer == IDOK && dlg.IsChanged();
    };
    if (kind == CArcSet::kindArc) {
        CArcSetDlg dlg;
        dlg.SetData(list.GetArcSet(index));
        run(dlg);
        mouse = dlg.IsMouseEditRequested();
    } else if (kind == CArcSet::kindNotLine || kind == CArcSet::kindPassLine) {
        CArcLineDlg dlg;
        // An object of another class gives null, which the dialog's methods allow for.
        dlg.SetData(dynamic_cast<CArcNotLine*>(list.GetSettingObjectPtr(kind, index)));
        run(dlg);
        mouse = dlg.IsMouseEditRequested();
    } else if (kind == CArcSet::kindStratum && arcCase) {
        CNotStratumDlg dlg;
        // For strata the index is not a setting of its own but the check box that gets the focus.
        dlg.SetData(&list, arcCase, index);
        run(dlg);
    }
    // The results flag is true only with an arc case, so the pointer needs no test of its own here
    // or below.
    if (changed && results)
        arcCase->ClearOldResult();
    if (answer == IDOK && mouse) {
        // dragging changes the setting: results that use it go first, after the same question
        if (results && !changed) {
            // Reached when nothing was changed in the dialog, so the results are still there.
            // Declining keeps them and skips the mouse editing, but the caller still gets IDOK.
            if (AfxMessageBox(CCalcLibDlg::DefaultConfirmMessage(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
                return answer;
            arcCase->ClearOldResult();
        }
        // The dialog object is already gone at this point, so the view is free for dragging.
        list.BeginRangeEdit(kind, index);
    }
    return answer;
}

void InstallRepeatSetDialogs() {
    // Hands the function over as a handler, so that CRepeatList can open these dialogs without
    // knowing their classes.
    CRepeatList::SetSetDlgHandler(ShowRepeatSetDlg);
}
