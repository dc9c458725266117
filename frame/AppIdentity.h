// The program's identity texts: product name, version and the names of its options, from which
// the profile's application name and the main window's title are made.
#pragma once

#include <QtCore/QString>

// The program version as an integer: 702 is version 7.02.
inline constexpr int kProgramVersion = 702;

// "Merolith".
QString GetProductName();
// The version with 0 digits ("7"), 1 digit ("7.0") or, for any other count, 2 digits ("7.02").
QString GetVersionText(int digits);
// The four options, joined by ", ".
QString GetOptionNames();
// The option names one by one, in their order.
QStringList GetOptionNameList();
// Product name, " Version" and the version with 0 digits: "Merolith Version7".
QString GetAppName();
