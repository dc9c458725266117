/*
 * Turns numbers, user texts and figure ids into the strings, sizes and images a Word writer needs,
 * and passes them on to CWordOutputServer. The CWordText functions are static and keep no state;
 * CWordReportBase holds the line counter, the heading numbers and the block count. A block shows
 * the field texts current when it is inserted, so fields and pictures have to be handed over
 * before the block that uses them. Without a server nothing is written, yet counters and heading
 * numbers still advance.
 */
#include "WordReport.h"

#include "DvkInputTypes.h"
#include "Henkan.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"

#include <algorithm>
#include <cmath>

namespace {

// Exact comparison: only these two values mean missing, so a value merely close to them is
// formatted as a number.
bool IsNoValue(double v) {
    return v == -9.0e32 || v == 9.0e32;
}

// Without a class, digits 3 gives 2 decimals; digits 0 would give -1 and is clamped to 0.
int Decimals(int digits, bool isClass) {
    return std::clamp(isClass ? CUnitFilter::ValidDigit(digits) : digits - 1, 0, 7);
}

} // namespace

QString CWordText::FormatDouble(double v, int digits, bool isClass, const QString& noValue) {
    if (IsNoValue(v))
        return noValue;
    // Also clears the sign of a tiny negative value or of -0.0 before formatting.
    if (std::fabs(v) <= 1e-9)
        v = 0.0;
    if (isClass)
        v = CUnitFilter::RoundShown(v, digits);
    return CUnitFilter::FormatFixed(v, Decimals(digits, isClass));
}

// Cuts the magnitude and puts the sign back afterwards, so negative values move towards zero:
// -1.239 with digits 3 and no class becomes "-1.23", and -0.004 becomes "0.00" without a sign.
QString CWordText::FormatDoubleDown(double v, int digits, bool isClass, const QString& noValue) {
    // Fs and Pr read as on every other page and screen
    if (isClass && CUnitFilter::IsRoundShownClass(digits))
        return FormatDouble(v, digits, isClass, noValue);
    if (IsNoValue(v))
        return noValue;
    if (std::fabs(v) <= 1e-9)
        v = 0.0;
    const int n = Decimals(digits, isClass);
    // With at most 7 decimals the smallest step is 1e-7, so a negative value this close to zero is
    // cut to 0 anyway.
    const bool negative = v < -1e-8;
    const double down = RoundDown(std::fabs(v), std::pow(10.0, -n));
    const QString text = CUnitFilter::FormatFixed(down, n);
    return negative && down != 0.0 ? QLatin1Char('-') + text : text;
}

QString CWordText::FormatInt(int v, int noneValue, const QString& noneText) {
    return v == INT_MIN || v == noneValue ? noneText : QString::number(v);
}

QString CWordText::FormatTanPhi(double phi, bool noRound) {
    // Tested before the tangent, which would turn the marker into an ordinary-looking number.
    if (std::fabs(phi) == 9.0e32)
        return {};
    const double t = std::tan(phi / 180.0 * DVK_PI);
    // noRound leaves out only RoundUnit; FormatDouble still applies the rounding and decimals of
    // class 11.
    return FormatDouble(noRound ? t : CUnitFilter::RoundUnit(t, 11), 11, true, QString());
}

QString CWordText::EscapeXml(const QString& text) {
    // toHtmlEscaped leaves the apostrophe alone. It is replaced last, since otherwise the "&" of
    // its entity would be escaped again.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&apos;"));
}

QString CWordText::ToZenkakuNo(int n) {
    QString text = QString::number(n);
    for (QChar& c : text)
        c = QChar(0xFF10 + (c.isDigit() ? c.digitValue() : 0));
    return text;
}

QString CWordText::WordPictureName(const QString& id) {
    if (id.contains(QLatin1String("_TansuiDown")))
        return QString(id).remove(QLatin1String("_TansuiDown"));
    if (id.contains(QLatin1String("DANMEN_ANCHOR_A"))) {
        bool ok = false;
        // In "_A001_P002", the last ten characters, positions 7 to 9 hold "002", giving
        // "DANMEN_ANCHOR_2". If they are no number, the name ends after the underscore.
        const int p = id.right(10).mid(7, 3).toInt(&ok);
        return QStringLiteral("DANMEN_ANCHOR_") + FormatInt(ok ? p : INT_MIN, INT_MIN, QString());
    }
    return id;
}

WordFigure CWordText::FindWordFigure(const QString& id, bool landscape) {
    struct Row {
        int row;
        const char* id;
        bool whole; // the whole id, else contained in it
        int w, h;
        int numberAt; // where the number starts, -1 without one
    };
    // Order matters for the partial matches: "TANSUI" stands last because the ids "TANSUI_WL_RD",
    // "TANSUI_WL_PR" and "TANSUI_LEGEND" contain it too. numberAt counts from the start of the id,
    // not from the match.
    static const Row rows[] = {
        {1, "C_FAI_PIC", true, 530, 480, -1},
        {2, "SLICE_RU_N", false, 1000, 950, 10},
        {2, "SLICE_RU_Q", false, 1000, 950, 10},
        {3, "SLICE_DANMEN", true, 975, 500, -1},
        {4, "DANMEN", true, 900, 450, -1},
        {5, "DANMEN_ANCHORMAE", true, 900, 540, -1},
        {6, "DANMEN_ANCHOR_A", false, 1410, 820, -1},
        {7, "DANMEN_SLICE", false, 1240, 760, 13},
        {8, "ARC_FS_MIN_CONTOUR", true, 950, 780, -1},
        {9, "ARC_PR_MAX_CONTOUR", true, 950, 780, -1},
        {10, "ARC_C_PHI", true, 650, 550, -1},
        {11, "TANSUI_WL_RD", true, 950, 560, -1},
        {12, "TANSUI_WL_PR", true, 950, 560, -1},
        {13, "TANSUI_LEGEND", true, 950, 120, -1},
        {14, "RU_SLICE", true, 960, 400, -1},
        {15, "RU_KUIAREA", true, 960, 533, -1},
        {16, "RU_KUIAREA_LEGEND", true, 960, 133, -1},
        {17, "PLAN_TERRAIN_LINE_DISP", true, 960, 650, -1},
        {18, "OVERALL_PLAN_TERRAIN_LINE", true, 960, 650, -1},
        {19, "NEWMARK_ARC", true, 1100, 790, -1},
        {20, "FS_RAIN_SEL", true, 960, 420, -1},
        {20, "RAIN_WAVE", true, 960, 400, -1},
        {20, "FS_RAIN_CHANGE_WITH_TIME", true, 900, 400, -1},
        {21, "UNSATURATED_PENETRATION_CHARACTERISTICS_", false, 900, 450, 40},
        {22, "DRAINAGE_GRAPH_", false, 900, 450, 15},
        {23, "SAUSE_INIT", true, 960, 650, -1},
        {23, "STEADY_FLOW_ANALYSIS_RESULT", true, 900, 650, -1},
        {24, "SAUSE_RESULT", true, 960, 650, -1},
        {24, "MESH_TRANSIENT_ANALYSIS", true, 960, 650, -1},
        {24, "MESH_STEADY_ANALYSIS", true, 960, 650, -1},
        {25, "TANSUI", false, 900, 460, 6},
    };
    for (const Row& r : rows) {
        const QLatin1String name(r.id);
        if (r.whole ? id != name : !id.contains(name))
            continue;
        WordFigure figure;
        figure.row = r.row;
        figure.size = (r.row == 17 || r.row == 18) && landscape ? QSize(1410, 790) : QSize(r.w, r.h);
        if (r.numberAt >= 0) {
            // The digits (with a sign) that follow the fixed part, up to a "_" suffix.
            const QString digits = id.mid(r.numberAt).section(QLatin1Char('_'), 0, 0);
            bool ok = false;
            const int n = digits.toInt(&ok);
            figure.number = ok ? n : -1;
        }
        return figure;
    }
    // Row 0 comes with an invalid QSize, so test the row before using the size.
    return {};
}

void CWordReportBase::SetWordForceUnit() {
    if (m_pWordServer)
        m_pWordServer->SetField(QStringLiteral("ＫＮ"),
                                CUnitFilter::IsEnableSIUnit() ? QStringLiteral("kN") : QStringLiteral("tf"));
}

void CWordReportBase::WordPageBreak() {
    if (m_pWordServer)
        m_pWordServer->InsertBlock(CWordOutputServer::kPageBreak);
    m_nWordLine = 0;
}

void CWordReportBase::WordLineGap(int n) {
    if (m_nWordLine == 0)
        return;
    // n selects the template's gap block; the counter grows by 2 for n up to 1 and by 1 above
    // that.
    if (m_pWordServer)
        m_pWordServer->InsertBlock(QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿") + ToZenkakuNo(n));
    m_nWordLine += n <= 1 ? 2 : 1;
}

// Call it before inserting the block that has the picture's place. Drawing uses the full id, the
// server gets the shortened name.
void CWordReportBase::WordPicture(const QString& id, const QSize& size) {
    const QImage image = DrawWordFigure(id, size);
    if (m_pWordServer)
        m_pWordServer->InsertPicture(WordPictureName(id), image);
}

QImage CWordReportBase::DrawWordFigure(const QString&, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels.
    image.fill(Qt::white);
    return image;
}

void CWordReportBase::SetWordField(const QString& name, const QString& text) {
    if (m_pWordServer)
        m_pWordServer->SetField(name, text);
}

void CWordReportBase::WordBlock(const QString& name, int lines) {
    if (m_pWordServer)
        m_pWordServer->InsertBlock(name);
    ++m_nWordBlocks;
    m_nWordLine += lines;
}

void CWordReportBase::WordCaseTitle(const QString& title, bool landscape) {
    SetWordField(QStringLiteral("Ｔｉｔｌｅ"), title);
    WordBlock(landscape ? QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＹ＿１")
                        : QStringLiteral("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１"));
    // ResetHeadings also sets the line counter to 0, so the title's 2 lines must be set after it.
    ResetHeadings();
    m_nWordLine = 2;
}

// The counter is advanced before the number is built: after "2.1", level 1 gives "2.2" and level 0
// gives "3.".
void CWordReportBase::WordHeading(const QString& title, int level, bool gapAfter) {
    QString number;
    switch (level) {
    case 0:
        NextChapter();
        number = QStringLiteral("%1.").arg(m_nChapter);
        break;
    case 1:
        NextSection();
        number = QStringLiteral("%1.%2").arg(m_nChapter).arg(m_nSection);
        break;
    case 2:
        NextSubsection();
        number = QStringLiteral("%1.%2.%3").arg(m_nChapter).arg(m_nSection).arg(m_nSubsection);
        break;
    default:
        break;
    }
    // Set even when empty, because the field would otherwise still show the previous heading's
    // number.
    SetWordField(QStringLiteral("Ｍｉｄａｓｉ"), number);
    SetWordField(QStringLiteral("Ｔｉｔｌｅ"), title);
    WordBlock(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿") + ToZenkakuNo(level), 1);
    if (gapAfter)
        WordLineGap(3);
}

// Passes no line count, so the gap follows only if the counter was already above 0.
void CWordReportBase::WordEnkoJoukenHeading() {
    WordBlock(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿１０"));
    WordLineGap(3);
}

void CWordReportBase::WordEnkoKekkaHeading() {
    WordBlock(QStringLiteral("ＺＰ＿Ｍｉｄａｓｉ＿１１"));
    WordLineGap(3);
}
