// Build tool: writes the factory "SystemData.pxm" and "dvkHan.sti" into the folder given, the
// "SystemData" folder shipped beside the program.
#include "AppSystemData.h"
#include "HanSettei.h"

#include <QtCore/QDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeSystemData <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    CAppSystemData data;
    if (!data.Save(folder + QStringLiteral("/SystemData.pxm")))
        return 1;

    CHanSettei han;
    return han.WriteFile(folder + QStringLiteral("/dvkHan.sti")) ? 0 : 1;
}
