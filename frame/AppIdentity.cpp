/*
 * Derives the product, version and option texts from kProgramVersion and fixed names, so the texts
 * agree with each other.
 */
#include "AppIdentity.h"

#include <QtCore/QStringList>

#include <cmath>

QString GetProductName() {
    return QStringLiteral("Merolith");
}

QString GetVersionText(int digits) {
    switch (digits) {
    // Shorter forms cut digits off before formatting, since printf would round: 799 gives "7" and
    // "7.9", not "8" and "8.0".
    case 0:
        return QString::asprintf("%.0lf", std::floor(kProgramVersion / 100.0));
    case 1:
        return QString::asprintf("%.1lf", std::floor(kProgramVersion / 10.0) / 10.0);
    default:
        return QString::asprintf("%.2lf", kProgramVersion / 100.0);
    }
}

QStringList GetOptionNameList() {
    return {QStringLiteral("湛水地すべり緊急対応"), QStringLiteral("浸透流解析"), QStringLiteral("変形解析"),
            QStringLiteral("アンカー照査")};
}

QString GetOptionNames() {
    return GetOptionNameList().join(QStringLiteral(", "));
}

QString GetAppName() {
    return GetProductName() + QStringLiteral(" Version") + GetVersionText(0);
}
