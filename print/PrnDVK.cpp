/*
 * Puts report pages together block by block: text goes into a numbered field array shared with the
 * print engine, then a named block of a form file is handed to that engine. The writer has to be
 * attached first, which binds site, view, engine and fields, and the case is set separately.
 * Heading counters and the line count run alongside the blocks and advance even when no engine is
 * bound. The number formatters at the end are static and share one path: clear tiny residues,
 * round, then lay out the text at fixed width.
 */
#include "PrnDVK.h"

#include "Case.h"
#include "ConditionList.h"
#include "DvkInputTypes.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "Henkan.h"
#include "InsAll3.h"
#include "PrnReport.h"
#include "Shape.h"
#include "Site.h"
#include "UnitFilter.h"

#include <QtCore/QCoreApplication>

#include <cmath>

namespace {

QString ShapeName(const CCase* c, int kind) {
    const CShape* shape = c ? c->GetActiveShape(kind) : nullptr;
    return shape ? shape->GetName() : QString();
}

} // namespace

CPrnDVK::CPrnDVK() {
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    QString folder = CInsAll3::FindFormFolder(program);
    if (folder.isEmpty())
        folder = program + QStringLiteral("/PrnFiles");
    // GetFormPath adds its own separator, so trailing slashes go here: "forms//" is kept as
    // "forms".
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    m_strFormFolder = folder;
}

CPrnDVK::~CPrnDVK() = default;

// qFatal ends the program, so callers can use the returned reference without a check.
const CSite& CPrnDVK::Site() const {
    if (!m_pSite)
        qFatal("CPrnDVK: a report writer was used without the site it reports on");
    return *m_pSite;
}

void CPrnDVK::Attach(CPrnReport& job) {
    Attach(job.Site(), job.GetView(), job.GetEngine(), job.GetFieldArray());
    m_strFormFolder = job.GetFormFolder();
    while (m_strFormFolder.endsWith(QLatin1Char('/')))
        m_strFormFolder.chop(1);
}

// Only addresses are kept, so the site, view, engine and field array must outlive their use here.
// The case is not touched.
void CPrnDVK::Attach(const CSite& site, CDVKwinView* pView, CInsAll3* pEngine, QStringList* pFields) {
    m_pSite = &site;
    m_pView = pView;
    m_pDoc = pView ? pView->GetDocument() : nullptr;
    m_pTaisakukou = m_pDoc ? m_pDoc->GetTaisakukou() : nullptr;
    m_pEngine = pEngine;
    m_pFields = pFields;
    if (m_pFields) {
        // Clearing before resizing drops texts left by an earlier writer; resizing alone would
        // keep them.
        m_pFields->clear();
        m_pFields->resize(kFieldCount);
    }
}

void CPrnDVK::SetUnit() {
    m_bSIUnit = CUnitFilter::IsEnableSIUnit();
    CUnitFilter::EnableSIUnit(m_bSIUnit);
    m_strForceUnit = m_bSIUnit ? QStringLiteral("kN") : QStringLiteral("tf");
}

// An index outside the array, or a missing array, is ignored silently.
void CPrnDVK::SetItem(int index, const QString& text) {
    if (m_pFields && index >= 0 && index < m_pFields->size())
        (*m_pFields)[index] = text;
}

void CPrnDVK::SetItems(int index1, int index2, const QString& text1, const QString& text2) {
    SetItem(index1, text1);
    SetItem(index2, text2);
}

QString CPrnDVK::GetFormPath(const QString& name) const {
    return m_strFormFolder + QLatin1Char('/') + name;
}

int CPrnDVK::ValidDigitPlus1(int valueClass) {
    return CUnitFilter::ValidDigit(valueClass) + 1;
}

void CPrnDVK::Put(const QString& form, const QString& block, int mode) {
    if (m_pEngine)
        m_pEngine->SetPage(form, mode, block);
}

// --- headings ---

void CPrnDVK::ResetMidasi() {
    m_nChapter = m_nSection = m_nItem = 1;
    m_dLine = 0;
}

void CPrnDVK::ResetMidasiSection() {
    m_nSection = m_nItem = 1;
}

void CPrnDVK::ResetMidasiItem() {
    m_nItem = 1;
}

void CPrnDVK::NextMidasiChapter() {
    ++m_nChapter;
    m_nSection = m_nItem = 1;
}

void CPrnDVK::NextMidasiSection() {
    ++m_nSection;
    m_nItem = 1;
}

void CPrnDVK::NextMidasiItem() {
    ++m_nItem;
}

// The number is built from the counters as they stand and the counter advances last, so each
// counter holds the number its next heading will get. Any level other than 0 and 1 is numbered as
// an item, but the block name still follows the level itself. Fields 0 and 1 are overwritten, and
// the line count grows by two: one for the heading, one for the gap.
void CPrnDVK::PutMidasi(int level) {
    QString number;
    switch (level) {
    case 0:
        number = QStringLiteral("%1.").arg(m_nChapter, 2);
        break;
    case 1:
        number = QStringLiteral("%1.%2").arg(m_nChapter, 2).arg(m_nSection);
        break;
    default:
        number = QStringLiteral("(%1)").arg(m_nItem);
        break;
    }
    SetItems(0, 1, number, m_strTitle);
    Put(QStringLiteral("Midasi.zfm"), QString::number(level));
    m_dLine += 1;
    PutGyokan(2);
    switch (level) {
    case 0:
        NextMidasiChapter();
        break;
    case 1:
        NextMidasiSection();
        break;
    default:
        NextMidasiItem();
        break;
    }
}

// Leaves the fields and heading counters alone; only the gap adds to the line count.
void CPrnDVK::PutJoukenMidasi() {
    Put(QStringLiteral("Midasi.zfm"), QStringLiteral("10"));
    PutGyokan(3);
}

void CPrnDVK::PutKekkaMidasi() {
    Put(QStringLiteral("Midasi.zfm"), QStringLiteral("11"));
    PutGyokan(3);
}

// --- standard blocks and pages ---

void CPrnDVK::PutGyokan(int kind) {
    Put(QStringLiteral("Gyokan.zfm"), QString::number(kind));
    m_dLine += 1;
}

void CPrnDVK::PutPageHead(int landscape, int variant) {
    // A page break can fall while a caller has its own text in field 0, so that text is saved and
    // put back after the head has used the field.
    const QString saved = m_pFields && !m_pFields->isEmpty() ? m_pFields->at(0) : QString();
    SetItem(0, m_nPrintCaseName == 1 && m_pCase ? m_pCase->GetCaseName() : m_strPageHead);
    if (!landscape)
        Put(QStringLiteral("CaseMemoT.zfm"), QStringLiteral("0"));
    else
        Put(QStringLiteral("CaseMemoY.zfm"), variant == 1 ? QStringLiteral("2") : QStringLiteral("0"));
    SetItem(0, saved);
    m_dLine = 0;
}

// Without an engine, only the line count restarts.
void CPrnDVK::NewPage(int landscape, int variant) {
    if (m_pEngine) {
        m_pEngine->SetSpace(landscape ? 600 : 1200, 0);
        m_pEngine->SetReturn();
    }
    PutPageHead(landscape, variant);
}

void CPrnDVK::PutCaseMemo(int landscape) {
    SetItem(1, m_strTitle);
    Put(landscape ? QStringLiteral("CaseMemoY.zfm") : QStringLiteral("CaseMemoT.zfm"), QStringLiteral("1"));
    PutGyokan(0);
    // Comes after the gap because it also sets the line count back to 0, so the memo and its gap
    // are not counted.
    ResetMidasi();
}

void CPrnDVK::PutKaniReportHead(const QString& text) {
    const CConditionList* list = m_pCase ? m_pCase->GetConditionList() : nullptr;
    SetItem(0, list ? list->m_strSiteName : QString());
    SetItem(1, list ? list->m_strLineName : QString());
    SetItem(2, list ? list->m_strNote : QString());
    SetItem(3, text);
    Put(QStringLiteral("KaniReport.zfm"), QStringLiteral("0"));
    // The page head restores field 0, so the block after it is put with the same four texts. The
    // line count restarts here and stands at 1 after the gap.
    PutPageHead(0, 0);
    Put(QStringLiteral("Genba.zfm"), QStringLiteral("0"));
    PutGyokan(2);
}

void CPrnDVK::PutAutoCase() {
    SetItem(0, m_pCase ? m_pCase->GetCaseName() : QString());
    SetItem(1, ShapeName(m_pCase, SHAPE_TOPOGRAPH));
    SetItem(2, ShapeName(m_pCase, SHAPE_WATERLEVEL));
    SetItem(3, ShapeName(m_pCase, SHAPE_SLIDEFACE));
    QString text;
    // kNoData serves both as the value when there is no case and as the blank marker, so a missing
    // case and a missing value print alike.
    FormatNumBlank(m_pCase ? m_pCase->m_dPlanFs : kNoData, 7, 14, kNoData, text, 1);
    SetItem(4, text);
    FormatNumBlank(m_pCase ? m_pCase->m_dPlanFsQuake : kNoData, 7, 14, kNoData, text, 1);
    SetItem(5, text);
    FormatRoundBlank(m_pCase ? m_pCase->m_dKh : kNoData, 7, 21, kNoData, text, 1);
    SetItem(6, text);
    // Block 2 is used when the writer's quake setting is 0. Otherwise the case decides: 4 when its
    // own setting is 2, else 3, also without a case.
    QString block = QStringLiteral("2");
    if (m_nQuake != 0)
        block = m_pCase && m_pCase->GetQuake() == 2 ? QStringLiteral("4") : QStringLiteral("3");
    Put(QStringLiteral("AutoCase.zfm"), block);
    PutGyokan(2);
}

bool CPrnDVK::IsShortOfSpace(int n) const {
    if (!m_pEngine)
        return false;
    // Magnitudes are compared, so the sign of the engine's coordinates does not matter. With
    // height 1000 and position -900, 100 units are left: short for n = 150, not for n = 100.
    return std::abs(m_pEngine->GetPageHeight()) - std::abs(m_pEngine->GetCurPos()) < n;
}

// The figure painter reads the suffix from the frame name, for example "TansuiDown" or "_Newmark"
// on a slice figure. This works for kinds that PageFigure finds by a contained name; one matched
// by its whole name would no longer be found once renamed.
void CPrnDVK::RenameFigure(CInsAll3* pEngine, const QString& name, const QString& suffix) {
    if (pEngine)
        pEngine->RenameLastFrame(name, name + suffix);
}

// --- numbers ---

double CPrnDVK::TanDeg(double deg) {
    // The missing value and its negative pass through unchanged, so later formatting can still
    // recognise them.
    if (deg == kNoData || deg == -kNoData)
        return deg;
    return std::tan(deg / 180.0 * DVK_PI);
}

double CPrnDVK::RoundValue(double v, int digits, int isClass) {
    if (v == kNoData || v == -kNoData)
        return v;
    const int n = isClass ? CUnitFilter::ValidDigit(digits) : digits;
    double step = 1.0;
    // The step is written as decimal text and parsed: n = 3 gives "0." + "00" + "1", or 0.001.
    // With n of 0 or less the step stays 1.
    if (n >= 1)
        step = (QStringLiteral("0.") + QString(n - 1, QLatin1Char('0')) + QLatin1Char('1')).toDouble();
    return f8_45(v, step);
}

namespace {

// The shared tail of the four formatters: the text of r (already rounded, or not) for a field.
void FormatText(double r, int width, int digits, bool blankable, double blank, QString& out, int isClass) {
    // For a class, the decimal point is counted too: two decimals give 3.
    const int count = isClass ? CUnitFilter::ValidDigit(digits) + 1 : digits;
    const bool integer = CUnitFilter::ValidDigit(digits) == 0;
    if (!blankable) {
        // The cast cuts off decimals, so a value that should round to a whole number must be
        // rounded before it gets here.
        if (integer)
            AdjustPointInt(static_cast<int>(r), width, count, out);
        else
            AdjustPointNum(r, width, count, out);
    } else if (r == blank) {
        // Tested before the integer branch, because a marker such as -9.0e32 does not fit in an
        // int and casting it would be undefined.
        AdjustPointNumBlank(r, width, count, blank, out);
    } else if (integer) {
        // Blank values have already been handled, so INT_MIN is passed as a marker that ordinary
        // numbers do not meet.
        AdjustPointIntBlank(static_cast<int>(r), width, count, INT_MIN, out);
    } else {
        AdjustPointNumBlank(r, width, count, blank, out);
    }
}

// Calculation residue such as -3e-12 becomes plain 0 and loses its minus sign.
double ZeroSmall(double v) {
    return std::abs(v) <= 1e-9 ? 0.0 : v;
}

// A value of a class as the screens show it (Fs and Pr by their round types), before the field's
// own rounding; a value not given by its class is left alone.
double Shown(double v, int digits, int isClass) {
    v = ZeroSmall(v);
    return isClass ? CUnitFilter::RoundShown(v, digits) : v;
}

} // namespace

void CPrnDVK::FormatRound(double v, int width, int digits, QString& out, int isClass) {
    FormatText(RoundValue(Shown(v, digits, isClass), digits, isClass), width, digits, false, 0.0, out,
               isClass);
}

void CPrnDVK::FormatRoundBlank(double v, int width, int digits, double blank, QString& out, int isClass) {
    // Residue is cleared before the comparison, so with blank = 0 a value of 4e-10 counts as
    // blank. A blank value skips rounding to stay exactly equal to the marker in FormatText. That
    // function compares again after rounding, so a small value that rounds to the marker is
    // blanked as well.
    v = ZeroSmall(v);
    FormatText(v == blank ? v : RoundValue(Shown(v, digits, isClass), digits, isClass), width, digits, true,
               blank, out, isClass);
}

// Unlike FormatRound, this skips RoundValue; a value given by class is still rounded as the
// screens show it.
void CPrnDVK::FormatNum(double v, int width, int digits, QString& out, int isClass) {
    FormatText(Shown(v, digits, isClass), width, digits, false, 0.0, out, isClass);
}

void CPrnDVK::FormatNumBlank(double v, int width, int digits, double blank, QString& out, int isClass) {
    v = ZeroSmall(v);
    FormatText(v == blank ? v : Shown(v, digits, isClass), width, digits, true, blank, out, isClass);
}
