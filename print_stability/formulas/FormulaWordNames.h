// The Word block names of the formula sheets, shared by the build tool that writes the blocks and
// the report writers that insert them: sheet "FelleNo.zfm" is the prefix "ＺＰ＿ＦｅｌｌｅＮｏ＿".
#pragma once

#include <QtCore/QString>

// Half-width letters and digits as full-width ones, the way the Word block names are spelled.
inline QString ZenkakuAscii(const QString& s) {
    QString out;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        out += (u > 0x20 && u < 0x7F) ? QChar(char16_t(u + 0xFEE0)) : c;
    }
    return out;
}

// The block-name prefix of a sheet file ("FelleNo.zfm" or "FelleNo").
inline QString FormulaBlockPrefix(QString sheet) {
    if (sheet.endsWith(QLatin1String(".zfm")))
        sheet.chop(4);
    return QStringLiteral("ＺＰ＿") + ZenkakuAscii(sheet) + QStringLiteral("＿");
}
