// One Word output from start to finish: the force-unit field, the report writer (which opens
// its own template), save, close and the outcome message to the user.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class CWordOutputServer;

// Texts of the outcome message.
inline const QString kWordOutputCaption = QStringLiteral("Word 出力");
inline const QString kWordOutputDone = QStringLiteral("Word 出力は完了しました。");
inline const QString kWordOutputFailed = QStringLiteral("Word 出力に失敗しました。");

inline const QString kWordOutputMissing = QStringLiteral("出力できなかった項目：");

// Sets "ＫＮ" ("kN" with SI units, else "tf"), lets the writer fill the document, saves it at
// path, closes the document and tells the user whether the file was written. missing (may be null),
// read after the writer: the chapters the writer could not write; with any the output is a failure
// whose message names them (the document keeps what could be written). True when saved complete.
bool RunWordOutput(CWordOutputServer& server, const QString& path, bool siUnit,
                   const std::function<void(CWordOutputServer&)>& writer,
                   const QStringList* missing = nullptr);
