// Code page 932 (Japanese Windows) text: the one converter for site files, MS-DOS files and CSV.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace Cp932 {
// Unicode → code page 932; a character the code page lacks becomes '?'.
QByteArray FromUnicode(const QString& text);
// Code page 932 → Unicode; a byte sequence that is not valid becomes U+FFFD.
QString ToUnicode(const QByteArray& bytes);
inline QString ToUnicode(const char* data, qsizetype len) {
    return ToUnicode(QByteArray(data, len));
}
// Whether the text comes back unchanged from code page 932 (every character has its own code).
bool RoundTrips(const QString& text);
} // namespace Cp932
