/*
 * Reads a comma-separated batch file, keeps its shared settings and its rows, and writes them back
 * with results and one detail file per computed row. ReadCsv loads the file twice through one
 * csvLoader: first the site header with its single value row, then the row header with the rows
 * below it. The values go into a local object that replaces the current one only when no error was
 * noted. WriteResults fills the result columns from the trial lists aUp and aDown, which ReadCsv
 * leaves unfilled, so they must be supplied between the two calls. Throughout, kBatchMissing marks
 * an absent number.
 */
#include "TansuiBatch.h"

#include "AtomicFile.h"
#include "Cp932.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>

// Splitting an empty string would give one empty piece, so an empty line is answered with an empty
// list instead; csvLoader::Load relies on this to skip blank lines. Quotes have no special
// meaning: every separator splits, and "a,,b" gives three pieces.
void SplitCsvLine(const QString& line, QChar sep, QStringList& out) {
    out.clear();
    if (line.isEmpty())
        return;
    out = line.split(sep);
}

QString FormatBatchValue(double v, int digits) {
    if (v == 0.0)
        return QStringLiteral("0");
    if (v == kBatchMissing)
        return QString();
    // Rounds half away from zero before formatting, so ties do not depend on how the number
    // formatter treats them. With three digits 2.0625 becomes 2062.5, then 2063, and is written as
    // 2.063; -2.0625 gives -2.063.
    const double scale = std::pow(10.0, digits);
    const double scaled = v * scale;
    const double rounded = std::trunc(scaled + (scaled < 0.0 ? -0.5 : 0.5));
    return QString::number(rounded / scale, 'f', digits);
}

namespace {

// The default number format of the result file: six significant digits.
QString Num(double v) {
    return QString::number(v, 'g', 6);
}

bool IsMissingText(const QString& s) {
    return s.isEmpty() || s == QLatin1String("-");
}

} // namespace

// --- csvLoader ---

void csvLoader::Clear() {
    m_columns.clear();
    m_aRows.clear();
    m_aLines.clear();
}

// The line with index skip is the header and the data rows follow it; skip counts raw lines, blank
// ones included. A negative maxRows reads to the end. Earlier content is cleared first, so a file
// that cannot be opened or is too large leaves the loader empty. A skip beyond the last line still
// returns 1, but without columns, which the caller notices when it looks for its column names.
int csvLoader::Load(const QString& path, int skip, int maxRows) {
    Clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxFileBytes)
        return 0;
    const QString text = Cp932::ToUnicode(f.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    int i = skip;
    QStringList pieces;
    if (i < lines.size()) {
        SplitCsvLine(lines[i], QLatin1Char(','), pieces);
        // When a column name occurs twice, the first one keeps the name.
        for (int c = 0; c < pieces.size(); ++c)
            if (!m_columns.contains(pieces[c].trimmed()))
                m_columns.insert(pieces[c].trimmed(), c);
    }
    for (++i; i < lines.size(); ++i) {
        // The caller's limit ends the read as a success, whereas reaching kMaxRows refuses the
        // file.
        if (maxRows >= 0 && static_cast<int>(m_aRows.size()) >= maxRows)
            break;
        if (static_cast<int>(m_aRows.size()) >= kMaxRows)
            return 0;
        SplitCsvLine(lines[i], QLatin1Char(','), pieces);
        if (!pieces.isEmpty()) {
            m_aRows.push_back(pieces);
            // Blank lines are not stored, so a row index does not give the place in the file; the
            // line number is kept beside each row, counted from 1, for error messages.
            m_aLines.push_back(i + 1);
        }
    }
    return 1;
}

// An unknown column, a row out of range and a line too short for the column all give an empty
// text, which the number readers treat as missing.
QString csvLoader::GetString(int row, const QString& name) const {
    const int c = GetColumn(name);
    if (row < 0 || row >= GetRowCount() || c < 0 || c >= m_aRows[row].size())
        return QString();
    return m_aRows[row][c].trimmed();
}

double csvLoader::GetDouble(int row, const QString& name) const {
    const QString s = GetString(row, name);
    bool ok = false;
    const double v = s.toDouble(&ok);
    return IsMissingText(s) || !ok || !std::isfinite(v) ? kBatchMissing : v;
}

// The text is read as a floating-point number and cut toward zero, so "3.0" gives 3 and "2.7"
// gives 2. Missing or unreadable text gives 0 and counts as in range; only a number too large for
// the limit, infinity included, clears the flag.
int csvLoader::GetInt(int row, const QString& name, bool* pInRange) const {
    if (pInRange)
        *pInRange = true;
    const QString s = GetString(row, name);
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (IsMissingText(s) || !ok || std::isnan(v))
        return 0;
    // The size is tested before the cast, because converting a double that does not fit an int is
    // undefined.
    if (!(std::fabs(v) <= kMaxInt)) {
        if (pInRange)
            *pInRange = false;
        return 0;
    }
    return static_cast<int>(v);
}

// --- CTansuiBatchRow ---

namespace {

// The extreme of one value over both trial lists; -9999 when a list is empty.
template <class Pick>
double TrialExtreme(const CTansuiBatchRow& r, double CTansuiTrialResult::*value, Pick pick) {
    // This test must come before front(), which needs a non-empty list.
    if (!r.HasBothResults())
        return kBatchMissing;
    double v = r.aUp.front().*value;
    for (const auto* list : {&r.aUp, &r.aDown})
        for (const CTansuiTrialResult& t : *list)
            v = pick(v, t.*value);
    return v;
}

} // namespace

double CTansuiBatchRow::GetMinFs() const {
    return TrialExtreme(*this, &CTansuiTrialResult::dFs, [](double a, double b) { return std::min(a, b); });
}

double CTansuiBatchRow::GetMaxPr() const {
    return TrialExtreme(*this, &CTansuiTrialResult::dPr, [](double a, double b) { return std::max(a, b); });
}

namespace {

// A descriptive value's tenths fit the detail file name's whole number.
bool FitsDetailName(double v) {
    // Any magnitude strictly below 2^31 still fits an int once its fraction is cut off. NaN fails
    // the comparison and so counts as not fitting.
    return std::fabs(v * 10.0) < 2147483648.0;
}

} // namespace

// Joins the eight descriptive values, each as tenths cut toward zero, with a sign and at least
// three digits: 12.5 gives "+125", 3 gives "+030" and -4.5 gives "-045". WriteResults uses the
// same name for the detail file and for the last column of the row.
QString CTansuiBatchRow::GetDetailFileName() const {
    QString name;
    for (double v : aDesc) {
        const double tenths = std::trunc(v * 10.0);
        // values the reader refuses are clamped here rather than converted out of range
        const int whole = FitsDetailName(v) ? static_cast<int>(tenths) : tenths < 0 ? -INT_MAX : INT_MAX;
        name += QString::asprintf("%+04d", whole);
    }
    return name + QStringLiteral(".csv");
}

// --- CTansuiBatchParams ---

const QStringList& CTansuiBatchParams::SiteHeader() {
    static const QStringList names =
        QStringLiteral("objective_fs,depthtype,max_c,reverse_suibotu,reverse_wl,pfs,gamma_t,"
                       "gamma_sat,tansui_range,tansui_hi,tansui_low,tansui_pitch,zanryuritu,"
                       "round_fs,left_x,left_y,right_x,right_y,w_x1,w_y1,w_x2,w_y2,w_x3,w_y3,"
                       "w_x4,w_y4,w_x5,w_y5")
            .split(QLatin1Char(','));
    return names;
}

// ReadCsv addresses these names by index, and WriteResults emits its values in this order, so a
// column that is moved or inserted needs matching changes in both.
const QStringList& CTansuiBatchParams::RowHeader() {
    static const QStringList names =
        QStringLiteral(
            "ground_a_length,ground_a_angle,ground_b_angle,ground_c_angle,slide_a_length,"
            "slide_a_angle,slide_b_angle,slide_c_angle,current,valid,ground_x1,ground_y1,ground_x2,"
            "ground_y2,slide_x1,slide_y1,slide_x2,slide_y2,max_depth,depth,c,tanfai,fai,R,D,min_fs,"
            "max_pr,detailfile")
            .split(QLatin1Char(','));
    return names;
}

void CTansuiBatchParams::SetDefaults() {
    *this = CTansuiBatchParams();
}

int CTansuiBatchParams::ReadCsv(const QString& path) {
    m_strError.clear();
    csvLoader csv;
    // Looks at whichever header csv loaded last, so it must be called after the matching Load.
    const auto missingColumn = [&](const QStringList& names, int count, const char* where) {
        for (int i = 0; i < count; ++i)
            if (csv.GetColumn(names[i]) < 0) {
                m_strError = QStringLiteral("%1: the %2 has no column \"%3\"")
                                 .arg(path, QLatin1String(where), names[i]);
                return true;
            }
        return false;
    };
    if (!csv.Load(path, 0, 1)) {
        m_strError = QStringLiteral("cannot read %1").arg(path);
        return 0;
    }
    if (missingColumn(SiteHeader(), SiteHeader().size(), "site header"))
        return 0;
    // the first value out of range, named by its line and column
    const auto outOfRange = [&](int row, const QString& name) {
        // Only the first bad value is recorded. Reading goes on after it, and the text in
        // m_strError makes ReadCsv fail at the end.
        if (m_strError.isEmpty())
            m_strError = QStringLiteral("%1: line %2, column \"%3\": the value \"%4\" is out of range")
                             .arg(path)
                             .arg(csv.GetLineNumber(row))
                             .arg(name, csv.GetString(row, name));
    };
    const auto integer = [&](int row, const QString& name) {
        bool inRange = true;
        const int v = csv.GetInt(row, name, &inRange);
        if (!inRange)
            outOfRange(row, name);
        return v;
    };
    const auto d = [&](const char* n) { return csv.GetDouble(0, QLatin1String(n)); };
    const auto n = [&](const char* n) { return integer(0, QLatin1String(n)); };
    CTansuiBatchParams p;
    p.dObjectiveFs = d("objective_fs");
    // The file counts depth types from 1 and the member from 0; WriteResults adds the 1 back.
    p.nDepthType = n("depthtype") - 1;
    p.dMaxC = d("max_c");
    p.nReverseSuibotu = n("reverse_suibotu");
    p.dReverseWL = d("reverse_wl");
    p.dPfs = d("pfs");
    p.dGammaT = d("gamma_t");
    p.dGammaSat = d("gamma_sat");
    p.nTansuiRange = n("tansui_range");
    p.dTansuiHi = d("tansui_hi");
    p.dTansuiLow = d("tansui_low");
    p.dTansuiPitch = d("tansui_pitch");
    p.nZanryuritu = n("zanryuritu");
    p.nRoundFs = n("round_fs");
    p.ptLeft = {d("left_x"), d("left_y")};
    p.ptRight = {d("right_x"), d("right_y")};
    for (int k = 0; k < 5; ++k)
        p.aWater[k] = {csv.GetDouble(0, QStringLiteral("w_x%1").arg(k + 1)),
                       csv.GetDouble(0, QStringLiteral("w_y%1").arg(k + 1))};

    if (!csv.Load(path, 2, -1)) {
        m_strError = QStringLiteral("cannot read %1").arg(path);
        return 0;
    }
    // the input columns must be there; max_depth and the results may be missing
    if (missingColumn(RowHeader(), 18, "row header"))
        return 0;
    const QStringList& h = RowHeader();
    for (int i = 0; i < csv.GetRowCount(); ++i) {
        CTansuiBatchRow r;
        const auto rd = [&](int col) { return csv.GetDouble(i, h[col]); };
        r.ptLeft = p.ptLeft;
        r.ptRight = p.ptRight;
        for (int k = 0; k < 8; ++k) {
            r.aDesc[k] = rd(k);
            // Refused here because GetDetailFileName has to turn these values into whole numbers.
            if (!FitsDetailName(r.aDesc[k]))
                outOfRange(i, h[k]);
        }
        // If several rows are flagged as current, the last one wins.
        if (integer(i, h[8]) != 0)
            p.nCurrent = i;
        r.bValid = integer(i, h[9]);
        // The end points of both lines are the site's common left and right points; a row stores
        // only the two inner points of each.
        r.aGround = {p.ptLeft, QPointF(rd(10), rd(11)), QPointF(rd(12), rd(13)), p.ptRight};
        r.aSlide = {p.ptLeft, QPointF(rd(14), rd(15)), QPointF(rd(16), rd(17)), p.ptRight};
        r.dMaxDepth = rd(18);
        r.dDepth = rd(19);
        r.dC = rd(20);
        r.dTanFai = rd(21);
        r.dFai = rd(22);
        p.aRows.push_back(std::move(r));
    }
    if (!m_strError.isEmpty())
        return 0;
    *this = std::move(p);
    // Must follow the move: the rows have to point at this object's aWater, not at that of the
    // local p, which ends with this function.
    for (CTansuiBatchRow& r : aRows)
        r.pWater = &aWater;
    return 1;
}

// Only the last extension is dropped: "run.v2.csv" becomes "run.v2_result.csv", and its detail
// folder is "run.v2_result" in the same directory.
QString CTansuiBatchParams::MakeResultPath(const QString& path) {
    const QFileInfo fi(path);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral("_result.csv"));
}

QString CTansuiBatchParams::MakeDetailFolder(const QString& resultPath) {
    const QFileInfo fi(resultPath);
    return fi.dir().filePath(fi.completeBaseName());
}

namespace {

bool WriteCp932(const QString& path, const QString& text) {
    return CAtomicFile::WriteAll(path, Cp932::FromUnicode(text));
}

} // namespace

// Detail files are written while the rows are gathered and the result file comes last, so a failed
// detail file returns 0 before the result file is touched. Detail files already written stay in
// the folder.
int CTansuiBatchParams::WriteResults(const QString& resultPath) const {
    const QString folder = MakeDetailFolder(resultPath);
    if (!QDir().mkpath(folder))
        return 0;
    const QString eol = QStringLiteral("\r\n");
    QString out = SiteHeader().join(QLatin1Char(',')) + eol;
    out += Num(dObjectiveFs) + QLatin1Char(',') + QString::number(nDepthType + 1) + QLatin1Char(',') +
           Num(dMaxC) + QLatin1Char(',') + QString::number(nReverseSuibotu) + QLatin1Char(',') +
           Num(dReverseWL) + QLatin1Char(',') + Num(dPfs) + QLatin1Char(',') + Num(dGammaT) +
           QLatin1Char(',') + Num(dGammaSat) + QLatin1Char(',') + QString::number(nTansuiRange) +
           QLatin1Char(',') + Num(dTansuiHi) + QLatin1Char(',') + Num(dTansuiLow) + QLatin1Char(',') +
           Num(dTansuiPitch) + QLatin1Char(',') + QString::number(nZanryuritu) + QLatin1Char(',') +
           QString::number(nRoundFs) + QLatin1Char(',');
    std::vector<double> coords = {ptLeft.x(), ptLeft.y(), ptRight.x(), ptRight.y()};
    for (const QPointF& w : aWater) {
        coords.push_back(w.x());
        coords.push_back(w.y());
    }
    for (double v : coords)
        out += FormatBatchValue(v, 3) + QLatin1Char(',');
    out += eol + RowHeader().join(QLatin1Char(',')) + eol;
    for (int i = 0; i < static_cast<int>(aRows.size()); ++i) {
        const CTansuiBatchRow& r = aRows[i];
        for (double v : r.aDesc)
            out += Num(v) + QLatin1Char(',');
        // The flag is rebuilt from nCurrent, so at most one row carries a 1.
        out += QString::number(i == nCurrent ? 1 : 0) + QLatin1Char(',') + QString::number(r.bValid) +
               QLatin1Char(',');
        for (const QPointF& p : {r.aGround[1], r.aGround[2], r.aSlide[1], r.aSlide[2]})
            out +=
                FormatBatchValue(p.x(), 3) + QLatin1Char(',') + FormatBatchValue(p.y(), 3) + QLatin1Char(',');
        if (r.bValid && r.HasBothResults()) {
            out += FormatBatchValue(r.dMaxDepth, 3) + QLatin1Char(',');
            for (double v : {r.dDepth, r.dC, r.dTanFai, r.dFai, r.dR, r.dD, r.GetMinFs(), r.GetMaxPr()})
                out += Num(v) + QLatin1Char(',');
            out += r.GetDetailFileName();
            QString detail = QStringLiteral("status,wl,fs,pr,R,D") + eol;
            for (const auto& [tag, list] : {std::pair{"UP,", &r.aUp}, std::pair{"DN,", &r.aDown}})
                for (const CTansuiTrialResult& t : *list)
                    detail += QLatin1String(tag) +
                              QStringList{Num(t.dWL), Num(t.dFs), Num(t.dPr), Num(t.dR), Num(t.dD)}.join(
                                  QLatin1Char(',')) +
                              eol;
            if (!WriteCp932(QDir(folder).filePath(r.GetDetailFileName()), detail))
                return 0;
        } else {
            // Ten columns, from max_depth to detailfile, stay empty. The text before already ends
            // with a comma, so nine more complete the row.
            out += QStringLiteral(",,,,,,,,,");
        }
        out += eol;
    }
    return WriteCp932(resultPath, out) ? 1 : 0;
}
