/*
 * Puts the two tree views into one tab widget and forwards the frame's requests to them. Tab
 * numbers follow the order of the addTab calls, which SelectTab and TabIcon rely on. Both views
 * receive the frame before their OnInitialUpdate runs.
 */
#include "WorkspaceWnd.h"

#include "WsComposView.h"
#include "WsRepeatedArcView.h"

#include <QtGui/QPainter>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

namespace {

// Tab icons: the composition tab a stack of layers, the repeated-arc tab an arc.
QIcon TabIcon(int tab) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (tab == 0) {
        const QColor colors[3] = {QColor(240, 200, 80), QColor(190, 150, 100), QColor(120, 160, 220)};
        for (int i = 0; i < 3; ++i) {
            p.setPen(Qt::black);
            p.setBrush(colors[i]);
            p.drawRect(QRectF(1.5, 2.5 + 4 * i, 13, 3));
        }
    } else {
        p.setPen(QPen(QColor(200, 0, 0), 2));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // This runs from 200 to 340 degrees, the lower part of an ellipse centred at (8, 1), where
        // the dot is drawn; its top lies outside the pixmap.
        p.drawArc(QRectF(-4, -12, 24, 26), 200 * 16, 140 * 16);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(8, 1), 1.5, 1.5);
    }
    return QIcon(pm);
}

} // namespace

CWorkspaceWnd::CWorkspaceWnd(CMainFrame* frame, QWidget* parent) : QWidget(parent) {
    m_wndTabs = new QTabWidget(this);
    m_wndTabs->setObjectName(QStringLiteral("WorkspaceTabs_E900"));
    m_wndTabs->setTabPosition(QTabWidget::South);
    m_wndTabs->setIconSize(QSize(16, 16));
    m_pComposView = new CWsComposView(m_wndTabs);
    m_pArcView = new CWsRepeatedArcView(m_wndTabs);
    m_pComposView->SetFrame(frame);
    m_pArcView->SetFrame(frame);
    m_wndTabs->addTab(m_pComposView, TabIcon(0), QStringLiteral("構成要素"));
    m_wndTabs->addTab(m_pArcView, TabIcon(1), QStringLiteral("円弧すべり"));
    m_wndTabs->setCurrentIndex(0);
    connect(m_wndTabs, &QTabWidget::currentChanged, this, [this] { UpdateTabFonts(); });
    // The connection was made after setCurrentIndex(0), so the first colouring needs its own call.
    UpdateTabFonts();
    m_pComposView->OnInitialUpdate();
    m_pArcView->OnInitialUpdate();
    setMinimumSize(80, 80);
}

void CWorkspaceWnd::UpdateTabFonts() {
    // The tab in front is bold; the others are light.
    QFont active = m_wndTabs->tabBar()->font();
    active.setPixelSize(12);
    active.setWeight(QFont::ExtraBold);
    m_wndTabs->tabBar()->setFont(active);
    // The font above applies to the whole bar, while the text colour is set per tab and has to be
    // redone whenever the front tab changes.
    for (int i = 0; i < m_wndTabs->count(); ++i)
        m_wndTabs->tabBar()->setTabTextColor(i, i == m_wndTabs->currentIndex() ? Qt::black : Qt::darkGray);
}

void CWorkspaceWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Below kMinTabWidth the tabs keep their width and are clipped on the right: at a width of 150
    // the last 60 pixels are out of sight.
    m_wndTabs->setGeometry(0, 0, std::max(width(), kMinTabWidth), height());
}

void CWorkspaceWnd::SelectTab(int tab) {
    if (tab == 0 || tab == 1)
        m_wndTabs->setCurrentIndex(tab);
}

void CWorkspaceWnd::EnableTab(int tab, bool enable) {
    m_wndTabs->setTabEnabled(tab, enable);
}

void CWorkspaceWnd::InsertShapeItem(int kind, const QString& name, int state, int active) {
    m_pComposView->InsertNewShapeItem(kind, name, state, active);
}
