#include "WordReport.h"

#include "Henkan.h"
#include "UnitFilter.h"
#include "WordOutputServer.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsNoValue(double v) { return v == -9.0e32 || v == 9.0e32; }

int Decimals(int digits, bool isClass) {
    return std::clamp(isClass ? CUnitFilter::ValidDigit(digits) : digits - 1, 0, 7);
}

}  // namespace

QString CWordReportBase::FormatDouble(double v, int digits, bool isClass, const QString& noValue) {
    if (IsNoValue(v))
        return noValue;
    if (std::fabs(v) <= 1e-9)
        v = 0.0;
    return CUnitFilter::FormatFixed(v, Decimals(digits, isClass));
}

QString CWordReportBase::FormatDoubleDown(double v, int digits, bool isClass, const QString& noValue) {
    if (IsNoValue(v))
        return noValue;
    if (std::fabs(v) <= 1e-9)
        v = 0.0;
    const int n = Decimals(digits, isClass);
    const bool negative = v < -1e-8;
    const double down = RoundDown(std::fabs(v), std::pow(10.0, -n));
    const QString text = CUnitFilter::FormatFixed(down, n);
    return negative && down != 0.0 ? QLatin1Char('-') + text : text;
}

QString CWordReportBase::FormatInt(int v, int noneValue, const QString& noneText) {
    return v == INT_MIN || v == noneValue ? noneText : QString::number(v);
}

QString CWordReportBase::FormatTanPhi(double phi, bool noRound) {
    if (std::fabs(phi) == 9.0e32)
        return {};
    const double t = std::tan(phi / 180.0 * 3.1415926536);
    return FormatDouble(noRound ? t : CUnitFilter::RoundUnit(t, 11), 11, true, QString());
}

QString CWordReportBase::EscapeXml(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&apos;")); }

QString CWordReportBase::ToZenkakuNo(int n) {
    QString text = QString::number(n);
    for (QChar& c : text)
        c = QChar(0xFF10 + (c.isDigit() ? c.digitValue() : 0));
    return text;
}

QString CWordReportBase::WordPictureName(const QString& id) {
    if (id.contains(QLatin1String("_TansuiDown")))
        return QString(id).remove(QLatin1String("_TansuiDown"));
    if (id.contains(QLatin1String("DANMEN_ANCHOR_A"))) {
        bool ok = false;
        const int p = id.right(10).mid(7, 3).toInt(&ok);
        return QStringLiteral("DANMEN_ANCHOR_") + FormatInt(ok ? p : INT_MIN, INT_MIN, QString());
    }
    return id;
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
    if (m_pWordServer)
        m_pWordServer->InsertBlock(QStringLiteral("ＺＰ＿Ｇｙｏｋａｎ＿") + ToZenkakuNo(n));
    m_nWordLine += n <= 1 ? 2 : 1;
}

void CWordReportBase::WordPicture(const QString& id, const QSize& size) {
    const QImage image = DrawWordFigure(id, size);
    if (m_pWordServer)
        m_pWordServer->InsertPicture(WordPictureName(id), image);
}

QImage CWordReportBase::DrawWordFigure(const QString&, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}
