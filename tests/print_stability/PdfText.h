// Text read back from a printed PDF, compared without blanks: pdftotext spaces the characters as the
// page lays them out, and the middle dot "・" reads back as "‧", which shares its glyph.
#pragma once

#include <QtCore/QRegularExpression>
#include <QtCore/QString>

inline QString NoSpace(QString s) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return s.remove(space).replace(QChar(0x2027), QChar(0x30FB));
}
