// The deformation-analysis option: its case-file folder and the start of the option program.
#include "Site.h"
#include "AppSite.h"
#include "Case.h"
#include "DVKwinApp.h"
#include "KqpPortDlg.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "Messages.h"
#include "PathUtil.h"
#include "Shapes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtWidgets/QWidget>

QString CDVKwinApp::GetFecFolder() {
    const CSite& site = AppSite();
    // An untitled site keeps its case files in the user's data folder: the program folder is
    // usually not writable.
    const QString base =
        site.strFilePath.isEmpty() ? GetUserDataFolder() : QFileInfo(site.strFilePath).absolutePath();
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

void CDVKwinApp::OnDeformationOption() {
    CConditionList* list = AppSite().pConditionList;
    CMainFrame* frame = m_pMainFrame.get();
    if (!frame)
        return;
    const auto run = [this](QDialog& dlg) {
        return m_runOptionDialog ? m_runOptionDialog(&dlg) : dlg.exec();
    };
    std::vector<CCase*> cases;
    frame->GetCaseList(&cases, 0);
    for (;;) {
        CKqpPort2Dlg files(GetMainWnd());
        files.SetData(cases, list);
        files.SetFolder(GetFecFolder());
        files.InitDialog();
        if (run(files) != QDialog::Accepted)
            return;
        if (files.GetOutcome() == CKqpPort2Dlg::outcomeOpen) {
            RunDeformationOption(files.GetCaseName(), QString());
            return;
        }
        CKqpPortDlg create(GetMainWnd());
        create.SetData(cases, list, frame->GetActiveCase());
        create.InitDialog();
        const int answer = run(create);
        // The fill-layer flags are saved with the site.
        if (create.IsFillLayerChanged())
            SendMessage(frame, UWM_SET_MODIFIED, 1, 0);
        if (answer != QDialog::Accepted)
            continue;
        const QString name = create.GetCaseName();
        if (files.IsFileListed(name) &&
            AfxMessageBox(
                QStringLiteral("このケース名 「") + name +
                    QStringLiteral(
                        "」 はすでに使われています。\n既存のデータは上書きされますがよろしいですか？"),
                MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        const QString folder = GetFecFolder();
        const QString failed = QStringLiteral("中間ファイルの作成に失敗しました");
        if (folder.isEmpty()) {
            AfxMessageBox(failed);
            return;
        }
        // The option reads the water level from left to right.
        const QString path = QDir(folder).filePath(QStringLiteral("7vel_common.xml"));
        CCase* active = frame->GetActiveCase();
        CShape* water = active ? active->GetActiveShape(SHAPE_WATERLEVEL, list) : nullptr;
        const bool reverse =
            water && water->GetSize() > 1 && water->GetStartPoint().x > water->GetEndPoint().x;
        if (reverse)
            water->Reverse();
        // An exchange file of an earlier case must not reach the option when this export fails.
        QFile::remove(path);
        const int written = ExportCommonData(path);
        if (reverse)
            water->Reverse();
        if (!written) {
            AfxMessageBox(failed);
            return;
        }
        RunDeformationOption(name, path);
        return;
    }
}
