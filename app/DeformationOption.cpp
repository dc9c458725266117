// The deformation-analysis option: its case-file folder and the start of the option program.
#include "AppGlobals.h"
#include "DVKwinApp.h"
#include "MessageBox.h"
#include "PathUtil.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtWidgets/QWidget>

QString CDVKwinApp::GetFecFolder() {
    // An untitled site keeps its case files in the user's data folder: the program folder is
    // usually not writable.
    const QString base =
        g_strFilePath.isEmpty() ? GetUserDataFolder() : QFileInfo(g_strFilePath).absolutePath();
    const QString folder = QDir(base).filePath(QStringLiteral("fec"));
    if (!QDir().mkpath(folder))
        return QString();
    return folder;
}

QString CDVKwinApp::GetDeformationProgram() {
    return QDir(GetAppPathFolder()).filePath(QStringLiteral("option/kqp"));
}

int CDVKwinApp::RunOptionProgram(const QString& program, const QStringList& arguments, QWidget* wnd) {
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        AfxMessageBox(QStringLiteral("変形解析オプションのプログラムが見つかりません。\n%1")
                          .arg(QDir::toNativeSeparators(program)));
        return 0;
    }
    // The arguments go to the program as they are, without a shell between.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(-1)) {
        AfxMessageBox(
            QStringLiteral("変形解析オプションを起動できませんでした。\n%1").arg(process.errorString()));
        return 0;
    }
    // The main window stays hidden until the option program has ended.
    const bool visible = wnd && wnd->isVisible();
    if (visible)
        wnd->hide();
    process.waitForFinished(-1);
    if (visible)
        wnd->show();
    return 1;
}

int CDVKwinApp::RunDeformationOption(const QString& name, const QString& path) {
    QString file = path;
    if (file.isEmpty()) {
        const QString folder = GetFecFolder();
        if (folder.isEmpty()) {
            AfxMessageBox(QStringLiteral("中間ファイルの作成に失敗しました"));
            return 0;
        }
        file = QDir(folder).filePath(name + QStringLiteral(".fec"));
    }
    return RunOptionProgram(GetDeformationProgram(), {QStringLiteral("/MEROLITH"), name, file}, GetMainWnd());
}
