// Text and record helpers of the C interface: code page 932 copies cut at a field's width.
#pragma once

#include <QtCore/QString>

#include <cstddef>

// Writes text in code page 932 into a field of width bytes: at most width - 1 bytes of whole
// characters, then the terminator; the rest of the field is zero-filled.
void QuorInCopyText(char* out, std::size_t width, const QString& text);
// Reads a zero-terminated code page 932 text of at most width bytes.
QString QuorInReadText(const char* in, std::size_t width);
