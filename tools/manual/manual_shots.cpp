// Takes the screenshots of the user manual: starts the real main window on the sample site (Qt's
// offscreen platform), opens each window the manual shows through the frame's own commands and
// saves it as PNG, with a title bar drawn over it (the offscreen platform draws no frames).
// Usage: manual_shots <sample.dw7> <output folder>
// The program's settings are read from and written to a scratch folder, never the user's.
#include "AppSite.h"
#include "ArcCase.h"
#include "ArcSet.h"
#include "Case.h"
#include "CommandTable.h"
#include "DVKwinApp.h"
#include "DVKwinDoc.h"
#include "MainFrm.h"
#include "MessageBox.h"
#include "MessageBoxUi.h"
#include "SiteCommands.h"
#include "SplashWnd.h"
#include "Site.h"
#include "SiteFile.h"
#include "PrnStable.h"
#include "RepeatList.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

QString g_outDir;
QStringList g_written;
QStringList g_failed;
QStringList g_messages; // what the program said while the shots ran

void Wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window's picture under a drawn title bar with its title, framed by a thin line.
QImage Framed(QWidget* w) {
    const QImage inner = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int bar = w->isWindow() && !qobject_cast<QMenu*>(w) ? 24 : 0;
    QImage out(inner.width() + 2, inner.height() + bar + 2, QImage::Format_RGB32);
    out.fill(QColor(90, 90, 100));
    QPainter p(&out);
    if (bar) {
        p.fillRect(1, 1, inner.width(), bar, QColor(46, 72, 120));
        p.setPen(Qt::white);
        QFont f = QApplication::font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(8, 1, inner.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
    }
    p.drawImage(1, 1 + bar, inner);
    return out;
}

void Save(const QImage& image, const QString& name) {
    const QString path = QDir(g_outDir).filePath(name);
    QImageWriter writer(path, "png");
    // Screens have few colours: an 8-bit palette keeps the file small where it is exact.
    QImage img = image;
    if (img.colorCount() == 0) {
        QSet<QRgb> colours;
        for (int y = 0; y < img.height() && colours.size() <= 256; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width() && colours.size() <= 256; ++x)
                colours.insert(line[x]);
        }
        if (colours.size() <= 256)
            img = img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    }
    if (writer.write(img)) {
        g_written << name;
        std::printf("wrote %s (%dx%d)\n", qPrintable(name), img.width(), img.height());
    } else {
        g_failed << name + QStringLiteral(": ") + writer.errorString();
    }
}

struct Step {
    QString file;           // the picture of the window this step meets; empty: none
    bool accept;            // accept (true) or reject the modal dialog after its picture
    QString clickText = {}; // a button of the dialog to press before its picture (e.g. a run)
    QString thenClick = {}; // a button to press after the picture, in place of accepting or rejecting
    QString check = {};     // a check box of the dialog to tick before its picture
};

class Shooter {
public:
    Shooter(CDVKwinApp& app, QString sample) : m_app(app), m_sample(std::move(sample)) {}

    // Opens the sample site afresh with the case of the index in front (-1: no case window).
    bool Establish(int caseIndex) {
        CSite& site = AppSite();
        site.bModified = false;
        site.strFilePath = m_sample;
        site.bOpenFromPath = 1;
        const bool opened = m_app.GetSiteCommands()->OpenSiteFile(0) == 1;
        site.bOpenFromPath = 0;
        CMainFrame* frame = m_app.GetMainFrame();
        if (caseIndex < 0)
            frame->CloseAllCases();
        else
            frame->ActivateCaseByIndex(caseIndex);
        if (QMdiArea* mdi = frame->GetMdiArea())
            if (QMdiSubWindow* sub = mdi->activeSubWindow())
                sub->showMaximized();
        Wait(150);
        site.bModified = false;
        return opened;
    }

    // Runs a command as a click would; each modal dialog it opens meets the next step, and a
    // modeless window it leaves open is taken by the step after the modal ones.
    void Command(UINT id, int caseIndex, std::vector<Step> steps, bool reopen = true) {
        if (reopen && !Establish(caseIndex)) {
            g_failed << QStringLiteral("command %1: the sample site did not open").arg(id);
            return;
        }
        CMainFrame* frame = m_app.GetMainFrame();
        if (!frame->CommandState(id).m_bEnabled) {
            g_failed << QStringLiteral("command %1 (%2) is disabled").arg(id).arg(CommandCaption(id));
            return;
        }
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before.insert(w);
        size_t next = 0;
        QTimer timer;
        timer.setInterval(60);
        QWidget* seen = nullptr;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (modal != seen) { // let it lay out once more before its picture
                seen = modal;
                return;
            }
            Take(modal, next < steps.size() ? &steps[next] : nullptr);
            ++next;
            seen = nullptr;
        });
        timer.start();
        frame->ExecuteCommand(id);
        Wait(200);
        timer.stop();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || before.contains(w))
                continue;
            if (qobject_cast<QMenu*>(w))
                continue;
            if (next < steps.size()) {
                Step& s = steps[next++];
                Press(w, s.clickText);
                if (!s.file.isEmpty())
                    Save(Framed(w), s.file);
            }
            w->close();
        }
        Wait(100);
        for (size_t i = next; i < steps.size(); ++i)
            if (!steps[i].file.isEmpty())
                g_failed << QStringLiteral("%1: command %2 (%3) opened no window for it")
                                .arg(steps[i].file)
                                .arg(id)
                                .arg(CommandCaption(id));
    }

    void MainWindow(int caseIndex, const QString& file) {
        Establish(caseIndex);
        Save(Framed(m_app.GetMainFrame()), file);
    }

    // A menu of the menu bar, opened as a click on its title would.
    void Menu(int caseIndex, const QString& title, const QString& file) {
        Establish(caseIndex);
        CMainFrame* frame = m_app.GetMainFrame();
        for (QAction* a : frame->menuBar()->actions()) {
            if (a->text() != title || !a->menu())
                continue;
            QMenu* menu = a->menu();
            menu->popup(frame->mapToGlobal(QPoint(40, 40)));
            Wait(150);
            Save(Framed(menu), file);
            menu->hide();
            return;
        }
        g_failed << QStringLiteral("%1: no menu %2").arg(file, title);
    }

private:
    static bool Press(QWidget* w, const QString& text, bool later = false) {
        if (text.isEmpty())
            return false;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == text && b->isEnabled() && b->isVisible()) {
                if (later) {
                    QMetaObject::invokeMethod(b, &QPushButton::click, Qt::QueuedConnection);
                    return true;
                }
                b->click();
                Wait(400);
                return true;
            }
        g_failed << QStringLiteral("no button %1 in %2").arg(text, w->windowTitle());
        return false;
    }

    void Take(QWidget* modal, Step* step) {
        if (step) {
            for (QCheckBox* box : modal->findChildren<QCheckBox*>())
                if (!step->check.isEmpty() && box->text() == step->check)
                    box->setChecked(true);
            Press(modal, step->clickText);
            // a run may have put a window of its own in front
            if (QApplication::activeModalWidget() != modal)
                return;
            if (!step->file.isEmpty())
                Save(Framed(modal), step->file);
            // The press goes through the event loop: a window it opens meets the next step, and
            // the dialog, left open, the step after.
            if (!step->thenClick.isEmpty() && Press(modal, step->thenClick, true))
                return;
        }
        if (auto* dlg = qobject_cast<QDialog*>(modal)) {
            if (step && step->accept)
                dlg->accept();
            else
                dlg->reject();
        } else {
            modal->close();
        }
    }

    CDVKwinApp& m_app;
    QString m_sample;
};

// The searches run on a repeated-arc case: the sample site gets one more, a copy of the case with
// water and a load whose centre range covers the slope and whose arcs stay above the section's bottom.
bool AddRepeatCase(const QString& path) {
    CSiteData data;
    CSite results; // the sample's registered results, written back with the site
    QString error;
    if (!LoadSiteFile(path, data, results, &error) || data.cases.size() < 3) {
        std::fprintf(stderr, "manual_shots: %s\n", qPrintable(error));
        return false;
    }
    CSiteCase sc = CSiteCase::Create(data.pConditionList.get(), data.pRepeatList.get());
    *sc.pCase = *data.cases[2].pCase;
    sc.pCase->SetCaseName(QStringLiteral("ケース3"));
    sc.pCase->m_bRepeatCase = 1;
    const int index = data.pRepeatList->AddArc(1);
    CArcSetRadius* set = data.pRepeatList->GetArcSet(index);
    set->SetName(QStringLiteral("中心範囲1"));
    set->m_dXs = 25.0, set->m_dXe = 45.0, set->m_dXp = 2.0;
    set->m_dYs = 38.0, set->m_dYe = 54.0, set->m_dYp = 2.0;
    set->m_dRs = 0.0, set->m_dRe = 8.0, set->m_dRp = 1.0;
    sc.pArcCase->Init(data.pRepeatList.get());
    sc.pArcCase->Add(CArcSet::kindArc);
    sc.pArcCase->SetActive(CArcSet::kindArc, index, TRUE);
    CRepeateKey& key = sc.pArcCase->GetKey();
    key.m_nFormula = sc.pCase->m_nCalcKind;
    key.m_bRangeY = 1;
    key.m_dRangeYs = 20.0;
    key.m_dRangeYe = 1000.0;
    data.cases.push_back(std::move(sc));
    CSiteSource source = data.Source();
    source.pSite = &results;
    if (!SaveSiteFile(path, data.nVersion, source, &error)) {
        std::fprintf(stderr, "manual_shots: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

void MessageShot(const QString& text, UINT type, const QString& file) {
    std::unique_ptr<QMessageBox> box = CreateMessageBox(text, QString(), type);
    box->show();
    Wait(100);
    Save(Framed(box.get()), file);
    box->hide();
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("7VEL"));
    QApplication::setApplicationName(QStringLiteral("Merolith Version7"));
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: manual_shots <sample.dw7> <output folder>\n");
        return 2;
    }
    g_outDir = args[2];
    QDir().mkpath(g_outDir);
    QTemporaryDir work;
    const QString sample = QDir(work.path()).filePath(QStringLiteral("sample.dw7"));
    if (!QFile::copy(args[1], sample)) {
        std::fprintf(stderr, "manual_shots: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    if (!AddRepeatCase(sample))
        return 1;
    RegisterStableChapters();
    // Messages answer with their default button and are noted.
    SetMessageBoxHandler([](const QString& text, const QString&, UINT type) {
        g_messages << text;
        return DefaultMessageBoxAnswer(type);
    });

    CDVKwinApp app;
    if (!app.InitInstance({QStringLiteral("Kalvex7")})) {
        std::fprintf(stderr, "manual_shots: the program did not start\n");
        return 1;
    }
    if (CSplashWnd* splash = CSplashWnd::GetSplash())
        splash->hide();
    // Open requests are cancelled: no shot needs a file chosen.
    // Save requests write into the scratch folder, so the windows that follow a file name are shown.
    app.GetSiteCommands()->GetHooks().fileDialog = [&work](const CSiteCommands::FileDialogRequest& r) {
        return r.bSave ? QDir(work.path()).filePath(QStringLiteral("export.") + r.defaultExt) : QString();
    };
    CMainFrame* frame = app.GetMainFrame();
    frame->resize(1100, 720);
    frame->show();
    Shooter shoot(app, sample);

    // Cases of the sample site: 0 the input case, 1 the critical circle, 2 the case with water and a load,
    // 3 the repeated-arc case added above.
    const int kInput = 0, kCircle = 1, kWater = 2, kRepeat = 3;
    auto one = [](const char* file) { return std::vector<Step>{{QString::fromLatin1(file), false, {}}}; };

    // Getting started.
    shoot.MainWindow(kCircle, QStringLiteral("main-window.png"));
    shoot.MainWindow(kInput, QStringLiteral("input-case.png"));
    shoot.Command(ID_SITE_SETTINGS, kInput, one("site-settings.png"));
    shoot.Command(ID_FILE_NEW, kCircle, one("new-case.png"));
    shoot.Command(ID_STRATUM_SETTINGS, kCircle, one("stratum-settings.png"));
    shoot.Command(ID_SOIL_CONSTANTS, kCircle, one("soil-constants.png"));
    shoot.Command(ID_CALC_CONDITIONS, kCircle, one("calc-conditions.png"));
    shoot.MainWindow(kWater, QStringLiteral("water-load-case.png"));

    // Calculations.
    // The run's results are in the list of results, which the report's shots below print.
    shoot.Command(ID_CALC_SPECIFIED_SLIP, kCircle,
                  {{QStringLiteral("specified-slip.png"), true, {}, QStringLiteral("安定計算")},
                   {QStringLiteral("specified-slip-result.png"), false, {}}});
    shoot.Command(ID_PRINT_SPECIFIED_SLIP, kCircle,
                  {{QStringLiteral("print-items.png"), true, {}, QStringLiteral("印刷")},
                   {QStringLiteral("print-preview.png"), false, {}}},
                  false);
    shoot.Command(ID_CALC_REPEAT_ARC, kRepeat, one("repeat-arc.png"));
    // The back-calculation asks first which layer's strength is unknown.
    shoot.Command(
        ID_CALC_REPEAT_CFAI, kRepeat,
        {{QString(), true, {}, {}, QStringLiteral("soil 2")}, {QStringLiteral("repeat-cfai.png"), false}});
    shoot.Command(ID_CALC_REPEAT_TANSUI, kRepeat, one("repeat-tansui.png"));
    shoot.Command(ID_CALC_WEAKSOIL, kRepeat, one("weak-soil.png"));

    // Countermeasures and pile ranges.
    shoot.Command(ID_AUTO_HAIDO, kCircle, one("plan-haido.png"));
    shoot.Command(ID_AUTO_OSAE, kCircle, one("plan-osae.png"));
    shoot.Command(ID_AUTO_ROAD, kCircle, one("plan-road.png"));
    shoot.Command(ID_AUTO_WATER, kWater, one("plan-water.png"));
    shoot.Command(ID_AUTO_WATER_LINK, kWater, one("plan-water-date.png"));
    shoot.Command(ID_AUTO_HANEAGE, kCircle, one("plan-haneage.png"));
    shoot.Command(ID_AUTO_TANSUI, kWater, one("plan-tansui.png"));
    shoot.Command(ID_PILE_RANGE_RESIST, kCircle, one("pile-resist.png"));
    shoot.Command(ID_PILE_RANGE_HANEAGE, kCircle, one("pile-haneage.png"));

    // Construction stages and anchors.
    shoot.Command(ID_CHECK_KIRIDO, kCircle, one("stage-cut.png"));
    shoot.Command(ID_ANCHOR_ORDER, kCircle, one("anchor-order.png"));
    shoot.Command(ID_ANCHOR_REVERSE, kCircle, one("anchor-reverse.png"));
    shoot.Command(ID_ANCHOR_OPTION, kCircle, one("anchor-option.png"));

    // Embankment calculations.
    shoot.Command(ID_MORIDO_CHECKLIST, kCircle, one("checklist.png"));
    shoot.Command(ID_CALC_NEWMARK, kCircle, one("newmark.png"));
    shoot.Command(ID_CALC_TAKUCHI, kCircle, one("takuchi.png"));
    shoot.Command(ID_SEEPAGE_OPTION, kWater, one("seepage.png"));
    shoot.Command(ID_SIMPLE_SEEPAGE_OPTION, kWater, one("seepage-simple.png"));

    // Reports.
    // (the report's pictures are taken right after the specified slip's run above)

    // Files and exchange.
    shoot.Command(ID_DOS_EXPORT, kCircle, one("dos-export.png"));
    shoot.Command(ID_CAD_EXPORT, kCircle, one("cad-export.png"));

    // Keyboard and mouse.
    shoot.Menu(kCircle, QStringLiteral("計算(&C)"), QStringLiteral("menu-calc.png"));

    // Messages.
    MessageShot(QStringLiteral("繰り返し円弧計算の結果がありません。"), MB_OK | MB_ICONEXCLAMATION,
                QStringLiteral("message.png"));

    frame->close();
    app.ExitInstance();
    for (const QString& m : g_messages)
        std::printf("message: %s\n", qPrintable(m.left(120)));
    for (const QString& f : g_failed)
        std::fprintf(stderr, "manual_shots: %s\n", qPrintable(f));
    std::printf("%lld pictures written to %s\n", static_cast<long long>(g_written.size()),
                qPrintable(g_outDir));
    return g_failed.isEmpty() ? 0 : 1;
}
