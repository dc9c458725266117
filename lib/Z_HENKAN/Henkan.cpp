#include "Henkan.h"

#include <charconv>
#include <cmath>

namespace {

// Below one step in a billion a quotient counts as whole: 2.675 / 0.01 is 267.49999999999997 in
// binary and must still round up.
constexpr double kGuard = 1e-9;
constexpr int kMaxDecimals = 15;

// q · step, computed as q / (1/step) when step is 1/n for a whole n, so that 268 · 0.01 gives the
// double nearest to 2.68 rather than 2.6800000000000002.
double Multiple(double q, double step) {
    if (step < 1.0) {
        const double inv = 1.0 / step;
        const double n = std::round(inv);
        if (std::fabs(inv - n) <= kGuard * inv)
            return q / n;
    }
    return q * step;
}

int Decimals(int digits) {
    return digits <= 1 ? 0 : std::min(digits - 1, kMaxDecimals);
}

QString Latin1(const char* first, const char* last) {
    return QString::fromLatin1(first, static_cast<qsizetype>(last - first));
}

void Pad(QString& text, int width) {
    if (text.size() < width)
        text.prepend(QString(width - text.size(), QLatin1Char(' ')));
}

// Decimal text of v with n decimals, halves away from zero, without locale.
QString FixedText(double v, int decimals) {
    char buf[400];
    if (!std::isfinite(v)) {
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        return Latin1(buf, res.ptr);
    }
    const double scale = std::pow(10.0, decimals);
    if (std::fabs(v) * scale >= 0x1p53) {
        // Beyond whole-number precision every digit of the double is printed as it is.
        auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        return Latin1(buf, res.ptr);
    }
    const double q = std::floor(std::fabs(v) * scale + 0.5 + kGuard);
    // q is a whole number: its digits are printed exactly, then the point is put in.
    auto res = std::to_chars(buf, buf + sizeof buf, q, std::chars_format::fixed, 0);
    QString digits = Latin1(buf, res.ptr);
    if (decimals > 0) {
        if (digits.size() <= decimals)
            digits.prepend(QString(decimals + 1 - digits.size(), QLatin1Char('0')));
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
    }
    if (v < 0 && q != 0.0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

} // namespace

void AdjustPointNum(double v, int width, int digits, QString& out) {
    out = FixedText(v, Decimals(digits));
    Pad(out, width);
}

void AdjustPointInt(int v, int width, int digits, QString& out) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out = Latin1(buf, res.ptr);
    if (const int decimals = Decimals(digits); decimals > 0)
        out += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    Pad(out, width);
}

void AdjustPointNumBlank(double v, int width, int digits, double blank, QString& out) {
    if (v == blank)
        out = QString(std::max(width, 0), QLatin1Char(' '));
    else
        AdjustPointNum(v, width, digits, out);
}

void AdjustPointIntBlank(int v, int width, int digits, int blank, QString& out) {
    if (v == blank)
        out = QString(std::max(width, 0), QLatin1Char(' '));
    else
        AdjustPointInt(v, width, digits, out);
}

double f8_45(double v, double step) {
    if (!(step > 0.0) || !std::isfinite(v) || !std::isfinite(step))
        return v;
    const double q = std::floor(std::fabs(v) / step + 0.5 + kGuard);
    if (q == 0.0)
        return 0.0;
    const double r = Multiple(q, step);
    return v < 0 ? -r : r;
}

double RoundDown(double v, double step) {
    if (!(step > 0.0) || !std::isfinite(v) || !std::isfinite(step))
        return v;
    const double q = std::floor(v / step + kGuard);
    if (q == 0.0)
        return 0.0;
    return Multiple(q, step);
}
