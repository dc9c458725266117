/*
 * Prints the calculation of a slope-frame load on one page and ties that print to a command of the
 * section views. The command handler takes the load being edited, lets the user choose a printer
 * and passes the load, the name of its topography and the slope length to the drawing function.
 * That function needs just a paged device, so it can draw to a PDF writer as well. It gets its
 * results from CalcWakuLoad, builds the text lines first and then draws them at a fixed pitch.
 */
#include "FrameLoadSheet.h"

#include "ConditionList.h"
#include "DVKwinView.h"
#include "InputOverloadWakuDlg.h"
#include "Shapes.h"
#include "UnitFilter.h"
#include "resource.h"

#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include <vector>

namespace {

// A value that was not entered prints as "-", so the no-data number does not reach the sheet.
QString Num(double v, int decimals) {
    return isvalids(v) ? QString::asprintf("%.*f", decimals, v) : QStringLiteral("-");
}

} // namespace

bool PrintFrameLoadSheet(QPagedPaintDevice* device, const CSpOverLoad& load, const QString& topographyName,
                         double slopeLength) {
    if (!device)
        return false;
    // Orientation and title are set before the painter begins, because Qt uses them when the
    // document is opened.
    device->setPageOrientation(QPageLayout::Portrait);
    const QString title = QStringLiteral("のり枠荷重計算書");
    // QPagedPaintDevice has no title call of its own, hence the two casts; another device type
    // goes without a title.
    if (auto* printer = dynamic_cast<QPrinter*>(device))
        printer->setDocName(title);
    else if (auto* pdf = dynamic_cast<QPdfWriter*>(device))
        pdf->setTitle(title);
    QPainter painter;
    if (!painter.begin(device))
        return false;

    // The page in 0.1 mm, y downwards, 20 mm margins.
    const double k = device->logicalDpiX() / 254.0;
    // Resolution is in dots per inch and an inch is 254 tenths of a millimetre: at 600 dpi one
    // unit is 600 / 254 = 2.36 dots. Font pixel sizes are scaled with it, so 60 below means 6 mm.
    painter.scale(k, device->logicalDpiY() / 254.0);
    const int left = 200;
    int y = 250;
    QFont font = painter.font();
    font.setPixelSize(60);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(left, y, title);
    y += 120;
    font.setPixelSize(40);
    font.setBold(false);
    painter.setFont(font);

    const bool si = CUnitFilter::m_bSIUnit != 0;
    const QString unitGamma = si ? QStringLiteral("kN/m³") : QStringLiteral("tf/m³");
    const QString unitLoad = si ? QStringLiteral("kN/m²") : QStringLiteral("tf/m²");
    const QString unitWeight = si ? QStringLiteral("kN") : QStringLiteral("tf");
    const int digits = CUnitFilter::ValidDigit(32);
    const SWakuLoad r = CalcWakuLoad(load, slopeLength);
    const bool filling = load.m_bFilling != 0;

    std::vector<QString> lines = {
        QStringLiteral("対象地形      %1").arg(topographyName),
        QStringLiteral("荷重名        %1").arg(load.GetName()),
        QStringLiteral("作用範囲      X = %1 ～ %2 (m)").arg(Num(load.m_dX1, 3), Num(load.m_dX2, 3)),
        QStringLiteral("のり長        L = %1 (m)").arg(Num(slopeLength, 3)),
        QString(),
        QStringLiteral("枠幅          b = %1 (mm)").arg(Num(load.m_dWakuB, 0)),
        QStringLiteral("枠高          h = %1 (mm)").arg(Num(load.m_dWakuH, 0)),
        QStringLiteral("横枠間隔     lx = %1 (m)").arg(Num(load.m_dWakuLx, 3)),
        QStringLiteral("縦枠間隔     ly = %1 (m)").arg(Num(load.m_dWakuLy, 3)),
        QStringLiteral("のり枠の単位体積重量  γc = %1 (%2)").arg(Num(load.m_dGammaC, digits), unitGamma),
    };
    if (filling) {
        lines.push_back(QStringLiteral("中詰厚       he = %1 (mm)").arg(Num(load.m_dWakuHe, 0)));
        lines.push_back(
            QStringLiteral("中詰材の単位体積重量  γe = %1 (%2)").arg(Num(load.m_dGammaE, digits), unitGamma));
    } else {
        lines.push_back(QStringLiteral("中詰材        考慮しない"));
    }
    lines.push_back(QString());
    lines.push_back(filling ? QStringLiteral("W = b・h・(lx + ly − b)・γc + (lx − b)・(ly − b)・he・γe")
                            : QStringLiteral("W = b・h・(lx + ly − b)・γc"));
    lines.push_back(QStringLiteral("  = %1 (%2)").arg(Num(r.dW, 3), unitWeight));
    lines.push_back(QStringLiteral("地形線あたりの分布荷重  W / (ly・lx) = %1 (%2)")
                        .arg(Num(r.dLine, digits + 1), unitLoad));
    lines.push_back(QStringLiteral("分割幅あたりの分布荷重  q = W / (ly・lx)・L / |X1 − X2|"));
    lines.push_back(QStringLiteral("  = %1 (%2)").arg(Num(r.dQ, digits), unitLoad));
    // An empty string draws nothing but still moves down 7 mm, which makes the blank rows. With
    // filling there are 18 entries, so the last baseline is at 370 + 17 * 70 = 1560, or 156 mm.
    for (const QString& line : lines) {
        if (!line.isEmpty())
            painter.drawText(left, y, line);
        y += 70;
    }
    painter.end();
    return true;
}

void InstallFrameLoadPrint() {
    static bool installed = false; // once for the program, whatever number of start-ups
    if (installed)
        return;
    installed = true;
    CDVKwinView::AddCommandInstaller([](CDVKwinView* view) {
        // The load is looked up when the command runs, not when the handler is set, so the sheet
        // shows the load edited at that moment. Without one the command does nothing.
        view->SetCommandHandler(ID_PRINT_FRAME_LOAD, [view] {
            const auto* load =
                g_pConditionList
                    ? dynamic_cast<CSpOverLoad*>(g_pConditionList->GetEditableShape(SHAPE_OVERLOAD))
                    : nullptr;
            if (!load)
                return;
            QPrinter printer(QPrinter::HighResolution);
            QPrintDialog dialog(&printer, view);
            dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
            if (dialog.exec() != QDialog::Accepted)
                return;
            const CShape* topography = load->m_pBaseShape;
            PrintFrameLoadSheet(&printer, *load, topography ? topography->GetName() : QString(),
                                load->GetTotalLength());
        });
    });
}
