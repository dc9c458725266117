// CAD files of a drawing: DXF (through libdxflib) and our own .orv. Every reader holds the file
// to the limits of CadLimits and refuses a damaged file with a message, leaving the drawing it
// was given untouched. Writers save atomically: a failed save keeps the previous file.
#pragma once

#include "CadDrawing.h"

#include <QtCore/QByteArray>

enum class CadFormat { Orv, Dxf, Dwg, Sfc, P21, Unknown };

// The format by the path's extension (case-insensitive).
CadFormat CadFormatOfPath(const QString& path);
// The format a file's first bytes show (.orv or DXF), Unknown otherwise.
CadFormat CadFormatOfContent(const QByteArray& head);
// Whether files of the format are read (.orv and DXF; DWG, SFC and P21 are not).
bool CadCanRead(CadFormat f);

// Each returns an empty text on success, else the message for the user.
QString CadWriteDxf(const CadDrawing& d, const QString& path);
QString CadReadDxf(const QByteArray& bytes, CadDrawing& out);
QString CadWriteOrv(const CadDrawing& d, const QString& path);
QByteArray CadOrvBytes(const CadDrawing& d);
QString CadReadOrv(const QByteArray& bytes, CadDrawing& out);

// Reads a whole file within the size limit; returns the message on failure.
QString CadReadFileBytes(const QString& path, QByteArray& bytes);
