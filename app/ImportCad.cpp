// The CAD import command: a CAD drawing read, shown and converted by the CAD input library, its
// topography, stratum lines, water levels and slip surfaces added to the site's shapes.
#include "DVKwinApp.h"

#include "AppSite.h"
#include "Site.h"
#include "ConditionList.h"
#include "Cp932.h"
#include "Henkan.h"
#include "MainFrm.h"
#include "Messages.h"
#include "MessageBox.h"
#include "Shapes.h"
#include "UnitFilter.h"
#include "Z_QuorIn.h"

#include <QtCore/QFile>

#include <algorithm>
#include <vector>

namespace {
constexpr int kBufferPoints = 16384;  // room of the coordinate buffers
constexpr int kMaxShapePoints = 1000; // points the program keeps per shape
} // namespace

void CDVKwinApp::ImportCad() {
    Z_QuorIn_Init();
    const QByteArray initial = QFile::encodeName(m_systemData.m_strLastImport);
    if (!m_systemData.m_strDefaultCad.isEmpty())
        Z_QuorIn_SetDefaultExt(Cp932::FromUnicode(m_systemData.m_strDefaultCad).constData());
    if (!AppSite().pConditionList || !Z_QuorIn_OpenCadFile(initial.constData(), 1, 1, 1, 1, 1, 1, 1, 1)) {
        Z_QuorIn_Exit();
        return;
    }
    CConditionList& list = *AppSite().pConditionList;
    list.m_dYmin = Z_QuorIn_GetModelBottom();

    std::vector<double> xs(kBufferPoints), ys(kBufferPoints);
    std::vector<int> styles(kBufferPoints);
    bool truncated = false;
    int firstKind = -1, firstSize = -1, shapeCount = 0;
    double minX = 9.0e32, maxX = -9.0e32, maxY = -9.0e32;
    for (int kind = SHAPE_TOPOGRAPH; kind <= SHAPE_SLIDEFACE; ++kind) {
        const int count = Z_QuorIn_GetShapeCount(kind);
        if (count <= 0)
            continue;
        shapeCount += count;
        for (int index = 0; index < count; ++index) {
            // The copy is bounded by the buffers; the program keeps the first 1000 points.
            int n =
                Z_QuorIn_GetCoordinatsMax(kind, index, xs.data(), ys.data(), styles.data(), kBufferPoints);
            if (n < 0)
                continue;
            if (n > kMaxShapePoints) {
                n = kMaxShapePoints;
                truncated = true;
            }
            CShape* shape = list.CreateShape(kind);
            if (!shape)
                continue;
            shape->SetSize(n);
            auto* face = kind == SHAPE_SLIDEFACE ? dynamic_cast<CSpSlideFace*>(shape) : nullptr;
            for (int p = 0; p < n; ++p) {
                const double x = f8_45(xs[p], 0.001), y = f8_45(ys[p], 0.001);
                shape->SetAt(p, new CDPoint(x, y));
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
                if (face)
                    face->SetStyle(p, styles[p]);
            }
            if (firstKind < 0) {
                firstKind = kind;
                firstSize = list.GetShapeSize(kind);
            }
        }
    }
    // Without a single imported point the drawing range stays as it was.
    if (minX <= maxX) {
        list.m_dXmin = static_cast<int>(minX / 10) * 10 - 10;
        list.m_dXmax = static_cast<int>(maxX / 10) * 10 + 10;
        list.m_dYmax = static_cast<int>(maxY / 10) * 10 + 10;
    }
    if (shapeCount > 0 && m_pMainFrame) {
        SendMessage(m_pMainFrame.get(), UWM_ADJUST_CASES, 0, 0);
        SendMessage(m_pMainFrame.get(), UWM_REFRESH_TREES, 0, 0);
        SendMessage(m_pMainFrame.get(), UWM_SELECT_PANE_ROW, firstKind, firstSize);
    }
    // The site gained shapes: closing it asks to save them.
    if (shapeCount > 0)
        AppSite().bModified = true;
    Z_QuorIn_Exit();
    if (truncated)
        AfxMessageBox(QStringLiteral("Merolith で登録可能な座標データは") +
                      CUnitFilter::IntToStr(kMaxShapePoints) +
                      QStringLiteral("点です。\n(超過分は読み込みません)"));
}
