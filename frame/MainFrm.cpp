/*
 * Runs the main window: it builds the actions, toolbars, docks and menus, owns the case documents
 * and routes commands and messages. OnCreate must finish before commands run, because handlers
 * registered in the constructor use bars made there. A menu or toolbar click goes to
 * ExecuteCommand, which asks CommandState whether the command is on and then offers it to the
 * active view, the frame and the application in turn. m_docs owns the documents and m_frames maps
 * them to their windows; AddCaseDocument and RemoveCaseFrame keep the two in step. Activating a
 * case refreshes the status pane and the workspace trees.
 */
#include "MainFrm.h"

#include "CalcResList.h"
#include "SplashWnd.h"

#include "Site.h"
#include "ArcCase.h"
#include "BarStyleDlg.h"
#include "ConditionList.h"
#include "ChildFrm.h"
#include "DVKwinDoc.h"
#include "DVKwinView.h"
#include "FrameGlobals.h"
#include "MessageBox.h"
#include "Messages.h"
#include "Profile.h"
#include "RepeatList.h"
#include "Taisakukou.h"
#include "Shapes.h"
#include "UnitFilter.h"
#include "Case.h"
#include "ToolBarCustomizeDlg.h"
#include "WorkspaceWnd.h"
#include "WsComposView.h"
#include "WsRepeatedArcView.h"
#include "resource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtGui/QDesktopServices>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

// ID_MOUSE_INPUT toggles it. It also falls back to 0 without a user command: in RuleState when the
// active case is not the input screen, and in OnCaseActivated when wParam is not 0.
int g_bMouseInput = 0;
// OnCreate loads it from the profile and OnClose writes it back, so a change made during a run is
// stored only when the close goes through.
int g_bBoringStartup = 0;

namespace {

const QString kInfoSection = QStringLiteral("Merolith_Info");
const QString kBarStateSection = QStringLiteral("Merolith_BarState");
const QString kToolbarStateSection = QStringLiteral("Merolith_State");
// Serves both as the "Version" entry of the profile and as the version given to saveState and
// restoreState. Raising it makes LoadBarState ignore stored layouts and write the built-in one
// instead, which is needed when the set of bars changes.
constexpr int kProfileVersion = 101;
constexpr int kToolbarStyle = CBRS_EX_FLATSTYLE | CBRS_EX_GRIPPER;
constexpr int kDockingBarStyle = 0xF30;
// Names of dynamic properties that keep a bar's style word and fixed-size flag on the widget
// itself, since Qt has no field for them. FillToolBar, CollectBarStyles and SetBarStyles read them
// back, so a new bar needs them set before it is filled.
const char* const kExStyle = "dvkExStyle";
const char* const kFixedSize = "dvkFixedSize";

// One built-in toolbar. The entries give the default button order and 0 marks a separator; the id
// is also the key of m_toolBars and m_removedButtons. The title is UTF-8 text, and the color fills
// the tiles that ButtonIcon draws.
struct ToolBarDef {
    UINT id;
    const char* title;
    std::vector<UINT> entries;
    QColor color;
};

// Short marks drawn on the toolbar buttons.
const std::map<UINT, const char*>& ButtonMarks() {
    // Built on first use and kept for the whole run. The marks are UTF-8 bytes, so they must be
    // read with fromUtf8.
    static const std::map<UINT, const char*> marks = {
        {ID_FILE_NEW, "新"},
        {ID_FILE_OPEN_SITE, "開"},
        {ID_FILE_SAVE_SITE, "保"},
        {ID_PRINT_SPECIFIED_SLIP, "印"},
        {ID_VIEW_ZOOM_IN, "拡"},
        {ID_VIEW_ZOOM_OUT, "縮"},
        {ID_VIEW_SLICE, "ス"},
        {ID_GRID_SETTINGS, "格"},
        {ID_VIEW_WORKSPACE, "構"},
        {ID_VIEW_INPUTBAR, "入"},
        {ID_INPUT_SLOPE, "勾"},
        {ID_UNIT_SETTINGS, "単"},
        {ID_MOUSE_INPUT, "マ"},
        {ID_NEW_TOPOGRAPH, "地"},
        {ID_NEW_STRATUM_LINE, "層"},
        {ID_NEW_WATER_LEVEL, "水"},
        {ID_NEW_SLIDE_FACE, "す"},
        {ID_NEW_OVERLOAD, "荷"},
        {ID_INPUT_BORING, "ボ"},
        {ID_STRATUM_RECOGNIZE, "認"},
        {ID_CALC_SPECIFIED_SLIP, "指"},
        {ID_CALC_REPEAT_ARC, "円"},
        {ID_CALC_REPEAT_CFAI, "逆"},
        {ID_MORIDO_CHECKLIST, "チ"},
        {ID_CALC_NEWMARK, "N"},
        {ID_CALC_TAKUCHI, "宅"},
        {ID_SEEPAGE_OPTION, "浸"},
        {ID_SIMPLE_SEEPAGE_OPTION, "簡"},
        {ID_DEFORMATION_OPTION, "変"},
    };
    return marks;
}

// Paints a rounded tile on a 32 by 32 pixmap, which the toolbars show at 16 by 16. The rectangle
// runs from 1.5 to 30.5, so its one-pixel outline stays inside the pixmap. An id without an entry
// in ButtonMarks gets the plain tile.
QIcon ButtonIcon(UINT id, const QColor& color) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker(140));
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    auto it = ButtonMarks().find(id);
    if (it != ButtonMarks().end()) {
        QFont f = p.font();
        f.setPixelSize(20);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromUtf8(it->second));
    }
    return QIcon(pm);
}

// The commands whose menu entry carries a check mark.
bool IsCheckCommand(UINT id) {
    // Action makes just these commands checkable, and UpdateCommandStates passes a check state on
    // to checkable actions alone. A new command whose update handler calls SetCheck must be listed
    // here too, or its mark will not appear.
    switch (id) {
    case ID_VIEW_WORKSPACE:
    case ID_VIEW_INPUTBAR:
    case ID_WORKBOOK_MODE:
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR:
    case ID_MOUSE_INPUT:
    case ID_SHOW_STRATUM_NAME:
    case ID_VIEW_SLICE:
        return true;
    default:
        return false;
    }
}

// Action asks for the key once, when it creates the action. Commands not listed get an empty
// sequence and no shortcut.
QKeySequence Accelerator(UINT id) {
    switch (id) {
    case ID_VIEW_INPUTBAR:
        return QKeySequence(Qt::CTRL | Qt::Key_I);
    case ID_VIEW_WORKSPACE:
        return QKeySequence(Qt::CTRL | Qt::Key_W);
    case ID_BAR_STYLE:
        return QKeySequence(Qt::CTRL | Qt::Key_M);
    case ID_VIEW_CUSTOMIZE:
        return QKeySequence(Qt::CTRL | Qt::Key_T);
    case ID_NEW_SITE:
        return QKeySequence(Qt::CTRL | Qt::Key_N);
    case ID_FILE_OPEN_SITE:
        return QKeySequence(Qt::CTRL | Qt::Key_O);
    case ID_FILE_SAVE_SITE:
        return QKeySequence(Qt::CTRL | Qt::Key_S);
    case ID_PRINT_SPECIFIED_SLIP:
        return QKeySequence(Qt::CTRL | Qt::Key_P);
    default:
        return {};
    }
}

// Cuts a caption at its first tab: "Open\tCtrl+O" becomes "Open". The key text is not lost,
// because Qt draws the shortcut set on the action by itself.
QString MenuText(const QString& caption) {
    const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
    return tab < 0 ? caption : caption.left(tab);
}

} // namespace

CMainFrame::CMainFrame(CSite& site, QWidget* parent) : QMainWindow(parent), m_site(site) {
    setWindowTitle(QStringLiteral("Merolith Version7"));
    setAcceptDrops(true);
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName(QStringLiteral("Workbook"));
    m_pMdiArea->setViewMode(QMdiArea::TabbedView);
    m_pMdiArea->setDocumentMode(true);
    m_pMdiArea->setTabPosition(QTabWidget::South);
    m_pMdiArea->setTabsMovable(false);
    m_pMdiArea->setTabsClosable(false);
    setCentralWidget(m_pMdiArea);
    // Windows also change activation while cases are being closed. The handler therefore ignores
    // changes during shutdown and accepts only a window that is still registered for its document;
    // a window being removed has already left m_frames.
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        auto* frame = qobject_cast<CChildFrame*>(w);
        if (frame && !m_bClosing && frame->GetDocument() && GetCaseFrame(frame->GetDocument()) == frame)
            frame->OnChildActivate();
    });
    // The session signal exists only on a GUI application, so the cast skips the connection when
    // the program runs with a plain core application.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this] { OnQueryEndSession(); });
    m_strUpdateFolder = QCoreApplication::applicationDirPath();
    RegisterHandlers();
}

CMainFrame::~CMainFrame() {
    // Set first, so that activation changes caused by deleting the windows below do not reach
    // OnChildActivate with half of the frame gone.
    m_bClosing = true;
    // Windows go before their documents: the views refer to them.
    for (CChildFrame* frame : CaseFrames()) {
        frame->GetView()->DetachDocument();
        delete frame;
    }
    m_frames.clear();
    m_docs.clear();
}

// ---------------------------------------------------------------------------------------------
// Creation

int CMainFrame::OnCreate() {
    // The order matters. Docks come after toolbars because CreateDockingBars ends with
    // SetBarStyles, which walks both kinds; the stored layout is loaded once the bars it refers to
    // exist; and the first UpdateCommandStates comes last, as its handlers read the docks. A
    // failing bar step returns -1 and leaves the rest undone.
    CreateActions();
    CreateToolBars();
    if (!CreateStatusBar())
        return -1;
    if (!CreateDockingBars())
        return -1;
    CreateMenus();
    LoadBarState();

    CUnitFilter::EnableSIUnit(Profile::GetProfileInt(kInfoSection, QStringLiteral("SIUnit"), 1));
    g_bBoringStartup = Profile::GetProfileInt(kInfoSection, QStringLiteral("BoringStartup"), 0);
    // The stored folder becomes the working directory only if it still exists; otherwise the
    // current one stays. OnClose writes the same key with the same spelling, so the two strings
    // must change together.
    const QString folder =
        Profile::GetProfileString(kInfoSection, QStringLiteral("LasDirectry"), QDir::currentPath());
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        QDir::setCurrent(folder);

    ShowSplash();
    setWindowTitle(MainTitle());
    UpdateMenuBar();
    UpdateCommandStates();
    return 0;
}

// Returns the single action of a command and creates it on the first request. Menus, toolbars and
// shortcuts share that object, so one enable, check or text change shows in each place at once.
// The frame is its parent and m_actions finds it again.
QAction* CMainFrame::Action(UINT id) {
    auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    // A command without a caption shows its number, so that its menu entry is not blank.
    QString caption = CommandCaption(id);
    if (caption.isEmpty())
        caption = QString::number(id);
    auto* action = new QAction(MenuText(caption), this);
    action->setData(id);
    action->setToolTip(CommandToolTip(id));
    action->setStatusTip(CommandStatusText(id));
    action->setCheckable(IsCheckCommand(id));
    if (QKeySequence key = Accelerator(id); !key.isEmpty())
        action->setShortcut(key);
    // A click or shortcut does not call the handler directly. ExecuteCommand checks the state
    // again, which matters when the state changed after the last refresh.
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    addAction(action); // shortcuts work whichever menu is shown
    m_actions[id] = action;
    return action;
}

// Creates an action for each command in the rule table up front, so shortcuts of these commands
// work before a menu or toolbar has asked for them.
void CMainFrame::CreateActions() {
    for (const CommandRule& r : FrameCommandRules())
        Action(r.id);
}

namespace {

// The built-in layout. Buttons the user removes are kept apart in m_removedButtons and this table
// is not changed, so putting a button back restores its original place.
const std::vector<ToolBarDef>& DefaultToolBars() {
    static const std::vector<ToolBarDef> defs = {
        {AFX_IDW_TOOLBAR,
         "ﾌｧｲﾙ",
         {ID_FILE_NEW, 0, ID_FILE_OPEN_SITE, ID_FILE_SAVE_SITE, 0, ID_PRINT_SPECIFIED_SLIP},
         QColor(70, 110, 170)},
        {IDW_TOOLBAR_VIEW,
         "表示",
         {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_SLICE, ID_GRID_SETTINGS, 0, ID_VIEW_WORKSPACE,
          ID_VIEW_INPUTBAR, ID_INPUT_SLOPE, 0, ID_UNIT_SETTINGS},
         QColor(60, 140, 120)},
        {IDW_TOOLBAR_CREATE,
         "作成",
         {ID_MOUSE_INPUT, 0, ID_NEW_TOPOGRAPH, ID_NEW_STRATUM_LINE, ID_NEW_WATER_LEVEL, ID_NEW_SLIDE_FACE,
          ID_NEW_OVERLOAD, ID_INPUT_BORING, 0, ID_STRATUM_RECOGNIZE},
         QColor(150, 110, 60)},
        {IDW_TOOLBAR_CALC,
         "計算",
         {ID_CALC_SPECIFIED_SLIP, 0, ID_CALC_REPEAT_ARC, ID_CALC_REPEAT_CFAI},
         QColor(170, 70, 70)},
        {IDW_TOOLBAR_MORIDO,
         "盛土工計算",
         {ID_MORIDO_CHECKLIST, ID_CALC_NEWMARK, ID_CALC_TAKUCHI, 0, ID_SEEPAGE_OPTION,
          ID_SIMPLE_SEEPAGE_OPTION, ID_DEFORMATION_OPTION},
         QColor(120, 80, 160)},
    };
    return defs;
}

const ToolBarDef* FindToolBarDef(UINT barId) {
    for (const ToolBarDef& def : DefaultToolBars())
        if (def.id == barId)
            return &def;
    return nullptr;
}

} // namespace

void CMainFrame::CreateToolBars() {
    // The object name identifies the bar in the saved layout: it is the id in hex, at least four
    // digits, all in upper case, so an id of 0x1A gives TOOLBAR_001A. Changing this format would
    // cut the bars off from layouts stored earlier.
    for (const ToolBarDef& def : DefaultToolBars()) {
        auto* bar = new QToolBar(QString::fromUtf8(def.title), this);
        bar->setObjectName(QStringLiteral("ToolBar_%1").arg(def.id, 4, 16, QLatin1Char('0')).toUpper());
        bar->setIconSize(QSize(16, 16));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        // An icon is set only while the action has none. A command that stands on two bars
        // therefore keeps the color of the bar created first.
        for (UINT id : def.entries)
            if (id != 0 && Action(id)->icon().isNull())
                Action(id)->setIcon(ButtonIcon(id, def.color));
        // The style property and the m_toolBars entry must both be in place before FillToolBar,
        // which finds the bar by its id and reads the flat style from the property.
        bar->setProperty(kExStyle, kToolbarStyle);
        bar->setProperty(kFixedSize, false);
        addToolBar(Qt::TopToolBarArea, bar);
        m_toolBars[def.id] = bar;
        FillToolBar(def.id);
    }
}

std::vector<UINT> CMainFrame::GetDefaultToolBarEntries(UINT barId) const {
    const ToolBarDef* def = FindToolBarDef(barId);
    return def ? def->entries : std::vector<UINT>();
}

// Looks the action up without creating it, so asking about a command has no side effect. An
// unknown bar or a command without an action gives false.
bool CMainFrame::IsButtonOnToolBar(UINT barId, UINT id) const {
    QToolBar* bar = GetToolBar(barId);
    auto it = m_actions.find(id);
    return bar && it != m_actions.end() && bar->actions().contains(it->second);
}

// Records just the difference from the default layout and then rebuilds the bar. Removing a button
// twice, or adding one that is already there, changes nothing, because the record is a set.
void CMainFrame::SetToolBarButton(UINT barId, UINT id, bool on) {
    std::set<UINT>& removed = m_removedButtons[barId];
    if (on)
        removed.erase(id);
    else
        removed.insert(id);
    FillToolBar(barId);
}

void CMainFrame::FillToolBar(UINT barId) {
    QToolBar* bar = GetToolBar(barId);
    const ToolBarDef* def = FindToolBarDef(barId);
    if (!bar || !def)
        return;
    // Clearing takes the command actions off the bar but does not delete them, since they belong
    // to the frame. They can be added again at once.
    bar->clear();
    const std::set<UINT>& removed = m_removedButtons[barId];
    // Default order; a separator only between two groups that both keep a button.
    bool pendingSeparator = false;
    // Worked example for {New, 0, Open, Save, 0, Print}. Without New, the first 0 finds an empty
    // bar and asks for no separator. Without Open and Save, both zeros ask for one, but it is
    // added only once, in front of Print. A trailing 0 adds nothing, as no button follows it.
    for (UINT id : def->entries) {
        if (id == 0) {
            pendingSeparator = !bar->actions().isEmpty();
            continue;
        }
        if (removed.count(id))
            continue;
        if (pendingSeparator)
            bar->addSeparator();
        pendingSeparator = false;
        bar->addAction(Action(id));
    }
    // The buttons are new widgets after each rebuild, so the flat look has to be applied to them
    // again from the stored style.
    const int style = bar->property(kExStyle).toInt();
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        button->setAutoRaise((style & CBRS_EX_FLATSTYLE) != 0);
}

bool CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // Slot 0 stays empty on purpose: pane 0 is the status bar's own message area, which
    // GetPaneText reads through currentMessage. The labels start at index 1, so pane numbers and
    // m_pPanes indexes agree.
    const char* texts[7] = {"", "入力画面", "(X , Y) = (0.000 , 0.000)", "ｶﾅ", "CAP", "NUM", "SCRL"};
    for (int i = 1; i < 7; ++i) {
        auto* label = new QLabel(QString::fromUtf8(texts[i]), bar);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (i == 1)
            label->setMinimumWidth(350);
        else if (i == 2)
            label->setMinimumWidth(250);
        else
            label->setEnabled(false); // the lock-key indicators: off
        bar->addPermanentWidget(label);
        m_pPanes[i] = label;
    }
    return true;
}

bool CMainFrame::CreateDockingBars() {
    m_pWorkspaceBar = new QDockWidget(QStringLiteral("ケース構成要素"), this);
    // As with the toolbars, the object names tie the docks to the saved layout and must stay as
    // they are.
    m_pWorkspaceBar->setObjectName(QStringLiteral("Workspace_E704"));
    m_pWorkspace = new CWorkspaceWnd(this, m_pWorkspaceBar);
    m_pWorkspaceTabs = m_pWorkspace->GetTabs();
    m_pWorkspaceBar->setWidget(m_pWorkspace);

    m_pInputBar = new QDockWidget(QStringLiteral("入力データ"), this);
    m_pInputBar->setObjectName(QStringLiteral("InputBar_E703"));
    // Holds the place until SetInputWnd brings the real input window.
    auto* inputClient = new QWidget(m_pInputBar);
    inputClient->setMinimumSize(200, 120);
    m_pInputBar->setWidget(inputClient);

    for (QDockWidget* dock : {m_pWorkspaceBar, m_pInputBar}) {
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        dock->setProperty(kExStyle, kDockingBarStyle);
        addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
    splitDockWidget(m_pWorkspaceBar, m_pInputBar, Qt::Vertical);
    resizeDocks({m_pWorkspaceBar, m_pInputBar}, {220, 300}, Qt::Vertical);
    // Applied after both docks exist, because SetBarStyles uses the two dock pointers without
    // testing them.
    SetBarStyles(0, kToolbarStyle, kDockingBarStyle);
    return true;
}

// Takes the window for the input bar and the callback that enables or disables it. The old widget
// is fetched before the swap and deleted after it, so wnd must not be the widget already in the
// bar.
void CMainFrame::SetInputWnd(QWidget* wnd, std::function<void(bool)> enableInput) {
    QWidget* placeholder = m_pInputBar->widget();
    m_pInputBar->setWidget(wnd);
    delete placeholder;
    m_enableInput = std::move(enableInput);
}

QMenu* CMainFrame::NewMenu(const QString& title, std::initializer_list<UINT> ids) {
    auto* menu = new QMenu(title, this);
    for (UINT id : ids) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(Action(id));
    }
    // States are refreshed when the menu is about to open, so it shows current states even if
    // something changed without going through ExecuteCommand.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    return menu;
}

void CMainFrame::CreateMenus() {
    // Without a case window.
    QMenu* file0 = NewMenu(QStringLiteral("ファイル(&F)"), {ID_NEW_SITE, ID_FILE_OPEN_SITE, 0});
    QMenu* exchange0 = file0->addMenu(QStringLiteral("データ互換"));
    // A second action for the import command, needed because this menu shows a different caption.
    // It carries the same id as data and is kept in m_aliasActions, so UpdateCommandStates treats
    // it like the shared one. Putting it in m_actions would replace the action used by the other
    // menus.
    auto* cadImport = new QAction(QStringLiteral("ORVANE5形式/DXF形式 から追加(&C)..."), this);
    cadImport->setData(ID_CAD_IMPORT);
    connect(cadImport, &QAction::triggered, this, [this] { ExecuteCommand(ID_CAD_IMPORT); });
    m_aliasActions.push_back(cadImport);
    exchange0->addAction(cadImport);
    exchange0->addMenu(NewMenu(QStringLiteral("翠嶺共通地形データ（XML形式）"), {ID_READ_COMMON_TERRAIN}));
    exchange0->addMenu(NewMenu(QStringLiteral("DVK(MS-DOS版)形式"), {ID_DOS_IMPORT}));
    AddRecentFileEntries(file0);
    file0->addAction(Action(ID_APP_EXIT));
    // This list has to be filled before the case menus, which take its last entry as their help
    // menu. Help must therefore stay at the end.
    m_noCaseMenus = {
        file0,
        NewMenu(QStringLiteral("表示(&V)"),
                {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, 0, ID_VIEW_CUSTOMIZE, ID_BAR_STYLE}),
        NewMenu(QStringLiteral("ウィンドウ(&W)"), {ID_VIEW_WORKSPACE, ID_VIEW_INPUTBAR}),
        NewMenu(QStringLiteral("ヘルプ(&H)"),
                {ID_MANUAL_PDF, ID_SUPPORT_PAGE, ID_INFO_SERVICE_PAGE, ID_HOME_PAGE, 0, ID_UPDATE_CHECK,
                 ID_NEWS_CHECK, 0, ID_APP_ABOUT}),
    };

    // With a case window: the full case menu.
    QMenu* file =
        NewMenu(QStringLiteral("ファイル(&F)"), {ID_NEW_SITE, ID_FILE_NEW, ID_NEW_CASE_COPY, 0,
                                                 ID_FILE_OPEN_SITE, ID_FILE_SAVE_SITE, ID_FILE_SAVE_AS_SITE});
    file->addMenu(
        NewMenu(QStringLiteral("Merolith 旧形式で保存"), {ID_SAVE_OLD_V1, ID_SAVE_OLD_V2, ID_SAVE_OLD_V3,
                                                          ID_SAVE_OLD_V4, ID_SAVE_OLD_V5, ID_SAVE_OLD_V6}));
    file->addSeparator();
    QMenu* exchange = file->addMenu(QStringLiteral("データ互換"));
    exchange->addMenu(NewMenu(QStringLiteral("CADデータ形式"), {ID_CAD_IMPORT, ID_CAD_EXPORT}));
    exchange->addMenu(NewMenu(QStringLiteral("翠嶺共通地形データ（XML形式）"),
                              {ID_READ_COMMON_TERRAIN, ID_SAVE_COMMON_TERRAIN}));
    exchange->addMenu(NewMenu(QStringLiteral("DVK(MS-DOS版)形式"), {ID_DOS_IMPORT, ID_DOS_EXPORT}));
    file->addSeparator();
    file->addMenu(NewMenu(QStringLiteral("印刷"), {ID_PRINT_SPECIFIED_SLIP}));
    AddRecentFileEntries(file);
    file->addAction(Action(ID_APP_EXIT));

    QMenu* check = NewMenu(QStringLiteral("設計・施工照査(&P)"), {ID_CHECK_KIRIDO, ID_CHECK_MORIDO});
    check->addMenu(NewMenu(QStringLiteral("アンカー照査 (簡易機能)"), {ID_ANCHOR_ORDER, ID_ANCHOR_REVERSE}));
    check->addAction(Action(ID_ANCHOR_OPTION));

    QMenu* settings = NewMenu(QStringLiteral("設定(&S)"),
                              {ID_SITE_SETTINGS, ID_GRID_SETTINGS, ID_UNIT_SETTINGS, ID_SLIDE_STRETCH, 0,
                               ID_STRATUM_SETTINGS, ID_SOIL_CONSTANTS, ID_SLICE_WIDTH, ID_SPECIFIED_STRENGTH,
                               ID_CALC_CONDITIONS, ID_PASSLINE_COLORS, ID_ANCHOR_LINK, 0});
    settings->addMenu(NewMenu(QStringLiteral("のり枠荷重の参考値"),
                              {ID_HAN_SUNPOU, ID_HAN_JUURYO_FRAME, ID_HAN_JUURYO_FILL}));
    settings->addAction(Action(ID_NEW_SITE_CONDITIONS));

    m_caseMenus = {
        file,
        NewMenu(QStringLiteral("表示(&V)"),
                {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, 0, ID_VIEW_CUSTOMIZE, ID_BAR_STYLE, 0, ID_VIEW_ZOOM_IN,
                 ID_VIEW_ZOOM_OUT, 0, ID_VIEW_SLICE, ID_SLICE_INFO, ID_SHOW_STRATUM_NAME}),
        NewMenu(QStringLiteral("作成(&M)"),
                {ID_MOUSE_INPUT, 0, ID_NEW_TOPOGRAPH, ID_NEW_STRATUM_LINE, ID_NEW_WATER_LEVEL,
                 ID_NEW_SLIDE_FACE, ID_NEW_OVERLOAD, ID_INPUT_BORING, 0, ID_STRATUM_RECOGNIZE,
                 ID_UNDO_RECOGNIZE, ID_EDIT_POLYGON, 0, ID_NEW_CENTER_RANGE, ID_NEW_PASS_LINE,
                 ID_NEW_NOT_LINE, ID_EDIT_NOTPASS_STRATUM}),
        NewMenu(QStringLiteral("計算(&C)"), {ID_CALC_SPECIFIED_SLIP, 0, ID_CALC_REPEAT_ARC,
                                             ID_CALC_REPEAT_CFAI, ID_CALC_REPEAT_TANSUI, ID_CALC_WEAKSOIL}),
        NewMenu(QStringLiteral("自動計算(&A)"), {ID_AUTO_HAIDO, ID_AUTO_OSAE, ID_AUTO_ROAD, ID_AUTO_WATER,
                                                 ID_AUTO_WATER_LINK, ID_AUTO_HANEAGE, ID_AUTO_TANSUI}),
        NewMenu(QStringLiteral("杭範囲(&T)"), {ID_PILE_RANGE_RESIST, ID_PILE_RANGE_HANEAGE}),
        check,
        NewMenu(QStringLiteral("盛土工計算(&L)"),
                {ID_MORIDO_CHECKLIST, 0, ID_CALC_NEWMARK, ID_CALC_TAKUCHI, 0, ID_SEEPAGE_OPTION,
                 ID_SIMPLE_SEEPAGE_OPTION, ID_DEFORMATION_OPTION}),
        settings,
        NewMenu(QStringLiteral("ケース(&K)"), {ID_CHANGE_CASE_ENTRY, ID_REORDER_CASES, ID_DELETE_CASE, 0,
                                               ID_SCREEN_PRINT, ID_IMAGE_WINDOW}),
        NewMenu(QStringLiteral("ウィンドウ(&W)"),
                {ID_VIEW_WORKSPACE, ID_VIEW_INPUTBAR, ID_INPUT_SLOPE, 0, ID_WORKBOOK_MODE}),
        m_noCaseMenus.back(), // help
    };
}

void CMainFrame::AddRecentFileEntries(QMenu* fileMenu) {
    // The stored recent files between two separators; entries without a file stay hidden.
    fileMenu->addSeparator();
    // The ten ids must be consecutive. Both file menus use the same actions, so one refresh
    // updates both.
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE10; ++id)
        fileMenu->addAction(Action(id));
    fileMenu->addSeparator();
    // The profile is read again each time the menu opens, so files added since the last time
    // appear.
    connect(fileMenu, &QMenu::aboutToShow, this, &CMainFrame::RefreshRecentFileEntries);
    RefreshRecentFileEntries();
}

void CMainFrame::RefreshRecentFileEntries() {
    for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE10; ++id) {
        const int n = static_cast<int>(id - ID_FILE_MRU_FILE1) + 1;
        const QString path =
            Profile::GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File%1").arg(n));
        QAction* action = Action(id);
        action->setVisible(!path.isEmpty());
        QString shown = QDir::toNativeSeparators(path);
        // Only the displayed text is shortened. A path of 31 characters or more shows as "...", a
        // separator and the file name, while the status tip keeps the full path.
        if (shown.size() > 30)
            shown = QStringLiteral("...") + QDir::separator() + QFileInfo(path).fileName();
        // Qt takes a single ampersand in a menu text as the mark of an access key. Doubling it
        // shows the character itself: "A&B" is passed as "A&&B".
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The access key is the last digit of the position, so entries 1 to 9 use their own digit
        // and entry 10 uses 0.
        action->setText(QStringLiteral("&%1 %2").arg(n % 10).arg(shown));
        action->setStatusTip(path);
    }
}

// Chooses between the menus with and without a case by whether m_docs is empty, so it must run
// after a document is added or removed.
void CMainFrame::UpdateMenuBar() {
    const std::vector<QMenu*>& menus = GetMenus(!m_docs.empty());
    QMenuBar* bar = menuBar();
    // Compares the bar with the wanted menus first and leaves it alone when they match. Opening a
    // second case therefore does not rebuild the menu bar.
    const QList<QAction*> current = bar->actions();
    bool same = current.size() == static_cast<qsizetype>(menus.size());
    for (size_t i = 0; same && i < menus.size(); ++i)
        same = current[static_cast<qsizetype>(i)] == menus[i]->menuAction();
    if (same)
        return;
    bar->clear();
    for (QMenu* m : menus)
        bar->addMenu(m);
}

void CMainFrame::LoadBarState() {
    Profile::CWriter w;
    // A matching version restores the stored layout. A missing entry reads as -1 and, like another
    // version, makes the current built-in layout the stored one, so the next start finds a layout
    // it can use. Both branches collect their values in the writer, and the one Save at the end
    // covers them.
    if (Profile::GetProfileInt(kInfoSection, QStringLiteral("Version"), -1) == kProfileVersion) {
        restoreState(Profile::GetProfileBinary(kBarStateSection, QStringLiteral("State")), kProfileVersion);
        SaveToolbarState(w);
    } else {
        w.Set(kInfoSection, QStringLiteral("ShowComand"), 1);
        w.Set(kInfoSection, QStringLiteral("Version"), kProfileVersion);
        SaveBarState(w);
    }
    w.Save();
}

// The layout is stored under the version that LoadBarState passes to restoreState; Qt refuses a
// state saved under another number.
void CMainFrame::SaveBarState(Profile::CWriter& w) {
    w.Set(kBarStateSection, QStringLiteral("State"), saveState(kProfileVersion));
    SaveToolbarState(w);
}

void CMainFrame::SaveToolbarState(Profile::CWriter& w) {
    w.Set(kToolbarStateSection, QStringLiteral("ToolTips"), 1);
    w.Set(kToolbarStateSection, QStringLiteral("CoolLook"), m_bFlatLook ? 1 : 0);
    w.Set(kToolbarStateSection, QStringLiteral("LargeButtons"), 0);
}

void CMainFrame::ShowSplash() {
    // The splash window shows only when start-up enabled it (not with "hide").
    CSplashWnd::ShowSplash(this);
    // The update check starts whether or not a splash window is up, and without a message if its
    // program is missing.
    RunUpdateCheck(false);
    if (!CSplashWnd::GetSplash())
        return; // nothing on the screen to keep up (a hidden run): no wait
    QElapsedTimer timer;
    timer.start();
    // Keeps the splash up for at least 200 ms while events are still handled, so it gets painted.
    // Other queued events can run here too, before OnCreate has set the title and the menu bar.
    while (timer.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    CSplashWnd::HideSplash();
}

// ---------------------------------------------------------------------------------------------
// Status bar

void CMainFrame::SetPaneText(const QString& text) {
    m_pPanes[1]->setText(text);
    // Draws the label at once instead of waiting for the event loop, so the text also appears
    // while a long operation keeps the loop from running.
    m_pPanes[1]->repaint();
}

void CMainFrame::SetCoordText(const QString& text) {
    m_pPanes[2]->setText(text);
    m_pPanes[2]->repaint();
}

// Pane 0 is the temporary message and panes 1 to 6 are the labels. Other numbers, or a label not
// created yet, give an empty string.
QString CMainFrame::GetPaneText(int pane) const {
    if (pane == 0)
        return statusBar()->currentMessage();
    if (pane < 1 || pane > 6 || !m_pPanes[pane])
        return {};
    return m_pPanes[pane]->text();
}

QStatusBar* CMainFrame::GetStatusBar() const {
    return statusBar();
}

// Forgets which case was shown last. The next OnCaseActivated then sees a changed case and fills
// the trees again, even if the same document is active.
void CMainFrame::ResetActiveCaseIndex() {
    m_nLastSheet = -1;
    m_pLastCase = nullptr;
    m_pLastCaseDoc = nullptr;
    m_pLastCaseDocActivated = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Update program

bool CMainFrame::StartUpdateProgram(const QStringList& arguments, bool bFromUser) {
    // Only the program beside ours, by its full path. A missing one is no error at start-up; a
    // user who asked is told.
    const QString program = QDir(m_strUpdateFolder).filePath(QStringLiteral("Brevik"));
    const QFileInfo info(program);
    // The tests run from left to right, so a folder or a file that cannot be executed is not
    // started. A start that fails counts as not started as well and leads to the same message.
    const bool started = info.isFile() && info.isExecutable() &&
                         QProcess::startDetached(info.absoluteFilePath(), arguments, QDir::currentPath());
    if (!started && bFromUser)
        AfxMessageBox(QStringLiteral("アップデート確認プログラム (%1) が見つからないため、確認できません。")
                          .arg(QDir::toNativeSeparators(program)),
                      MB_OK | MB_ICONINFORMATION);
    return started;
}

// Starts the helper with arguments that tell whether the user asked. The result is 1 even when the
// program did not start; a caller that needs to know must use StartUpdateProgram.
int CMainFrame::RunUpdateCheck(bool bFromUser) {
    QStringList args{QStringLiteral("KALVEX")};
    if (bFromUser)
        args << QStringLiteral("FromUser") << QStringLiteral("1");
    StartUpdateProgram(args, bFromUser);
    return 1;
}

int CMainFrame::RunNewsCheck(bool bFromUser) {
    QStringList args{QStringLiteral("KALVEX")};
    if (bFromUser)
        args << QStringLiteral("FromUser") << QStringLiteral("0");
    StartUpdateProgram(args, bFromUser);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Enabling rules and command routing

bool CMainFrame::IsSimpleMode() const {
    // The callbacks in m_app are optional. Without this one the program counts as not being in
    // simple mode, and the test before the call avoids calling an empty function.
    return m_app.isSimpleMode && m_app.isSimpleMode();
}

void CMainFrame::SetSiteModified(bool on) {
    if (m_app.setSiteModified)
        m_app.setSiteModified(on);
}

// Enables a command only on the input screen, and not when there is no active case or its document
// reports IsUseTaisaku.
void CMainFrame::EnableForInputScreen(CCmdUI* pUI) const {
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    if (!doc || doc->IsUseTaisaku()) {
        pUI->Enable(false);
        return;
    }
    pUI->Enable(doc->IsInputScreen());
}

// Enables calculation commands. With bAnyKind each case other than the input screen qualifies.
void CMainFrame::EnableForCalcCase(CCmdUI* pUI, bool bAnyKind) const {
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    if (!doc || doc->IsUseTaisaku()) {
        pUI->Enable(false);
        return;
    }
    const bool input = doc->IsInputScreen();
    if (bAnyKind)
        pUI->Enable(!input);
    else
        pUI->Enable(input == doc->IsRepeatCaseSetting());
}

// Unlike the two helpers above, this one accepts the input screen too; what it needs is an active
// document that does not report IsUseTaisaku.
void CMainFrame::EnableForAnyCase(CCmdUI* pUI) const {
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    if (doc && doc->IsUseTaisaku()) {
        pUI->Enable(false);
        return;
    }
    pUI->Enable(doc != nullptr);
}

// Works out a command's state from the rule table alone, without asking the handlers; CommandState
// combines the two. An id without a rule returns the untouched CCmdUI. Asking is not free of
// effects, since the mouse input rule can switch the input off and redraw.
CCmdUI CMainFrame::RuleState(UINT id) {
    CCmdUI ui(id);
    const CommandRule* rule = FindFrameCommandRule(id);
    if (!rule)
        return ui;
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    switch (rule->rule) {
    case CmdRule::InputScreen:
        EnableForInputScreen(&ui);
        break;
    case CmdRule::CalcCase:
        EnableForCalcCase(&ui, false);
        break;
    case CmdRule::CalcCaseAnyKind:
        EnableForCalcCase(&ui, true);
        break;
    case CmdRule::CalcCaseWithPolygons:
        // Polygons are an extra condition on top of the calculation rule: without them the command
        // is off, whatever the case is.
        if (HasStratumPolygons())
            EnableForCalcCase(&ui, true);
        else
            ui.Enable(false);
        break;
    case CmdRule::AnyCase:
        EnableForAnyCase(&ui);
        break;
    case CmdRule::NotInputScreen:
        // This rule and the gradient rule look at the input screen only. They do not test
        // IsUseTaisaku, so such a document does not turn them off as it does in the helpers.
        ui.Enable(doc && !doc->IsInputScreen());
        break;
    case CmdRule::Enabled:
        ui.Enable(true);
        break;
    case CmdRule::Gradient:
        ui.Enable(doc && doc->IsInputScreen());
        break;
    case CmdRule::MouseInput:
        if (!doc) {
            ui.Enable(false);
        } else if (doc->IsInputScreen()) {
            ui.Enable(true);
            ui.SetCheck(g_bMouseInput ? 1 : 0);
        } else {
            ui.Enable(false);
            ui.SetCheck(0);
            // Mouse input belongs to the input screen: leaving it ends the input.
            if (g_bMouseInput) {
                // Cleared before the redraw, so the views already see the new value and a nested
                // state query does not come back into this branch.
                g_bMouseInput = 0;
                RedrawAllViews();
            }
        }
        break;
    case CmdRule::StratumNames:
        ui.Enable(true);
        ui.SetCheck(CSpStratum::m_bShowName ? 1 : 0);
        break;
    }
    // Comes after the switch, so simple mode can only take a command away, even one whose rule is
    // always on.
    if (rule->bSimple && IsSimpleMode())
        ui.Enable(false);
    return ui;
}

CCmdUI CMainFrame::CommandState(UINT id) {
    // Each target gets its own CCmdUI, so an answer from one cannot leak into that of another.
    CCmdUI viewUI(id), frameUI(id), appUI(id);
    CDVKwinView* view = GetActiveCaseView();
    const bool byView = view && view->OnCmdMsg(id, &viewUI);
    const bool byFrame = CCmdTarget::OnCmdMsg(id, &frameUI);
    const bool byApp = m_app.target && m_app.target->OnCmdMsg(id, &appUI);
    // A state alone runs nothing: without a handler that can run it the command stays off.
    const bool runnable = (view && view->HasCommandHandler(id)) || HasCommandHandler(id) ||
                          (m_app.target && m_app.target->HasCommandHandler(id));
    // Two things are needed: a target that answers the state query and one that has a handler to
    // run the command. If either is missing, the command is off.
    if ((!byView && !byFrame && !byApp) || !runnable) {
        CCmdUI none(id);
        none.m_bEnabled = false;
        return none;
    }
    // The first target that answered wins: view, then frame, then application. OnCmdMsg runs
    // commands in the same order, so the state shown belongs to the target that will act.
    const CCmdUI& own = byView ? viewUI : byFrame ? frameUI : appUI;
    if (FindFrameCommandRule(id)) {
        // The rule decides, but a handler that waits for something it needs keeps the command off.
        CCmdUI rule = RuleState(id);
        // The rule and the handler must both agree. For example, a delete command allowed by its
        // rule still goes off when its update handler refuses it. The check mark is taken from the
        // rule's result, not from the handler.
        if (own.m_bHandled && !own.m_bEnabled)
            rule.m_bEnabled = false;
        return rule;
    }
    if (byView)
        return viewUI;
    return byFrame ? frameUI : appUI;
}

// Does two jobs. With pUI it only reports a state and runs nothing; with null it runs the command
// in the first target that accepts it and returns whether one did. Callers that run a command
// should use ExecuteCommand, because this path does not test the state.
bool CMainFrame::OnCmdMsg(UINT id, CCmdUI* pUI) {
    if (pUI) {
        CCmdUI state = CommandState(id);
        *pUI = state;
        return state.m_bEnabled || state.m_bHandled;
    }
    if (CDVKwinView* view = GetActiveCaseView(); view && view->OnCmdMsg(id, nullptr))
        return true;
    if (CCmdTarget::OnCmdMsg(id, nullptr))
        return true;
    return m_app.target && m_app.target->OnCmdMsg(id, nullptr);
}

bool CMainFrame::ExecuteCommand(UINT id) {
    // A disabled command is not run, whoever asks.
    if (!CommandState(id).m_bEnabled)
        return false;
    const bool done = OnCmdMsg(id, nullptr);
    // A command may change the case, the selection or a setting that other commands depend on, so
    // their states are refreshed afterwards, also when no target took the command.
    ScheduleCommandUpdate();
    return done;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        // The command id is in the low 16 bits of wParam: 0x00018001 gives 0x8001. The upper bits
        // are dropped.
        const bool done = ExecuteCommand(static_cast<UINT>(wParam & 0xFFFF));
        if (handled)
            *handled = done;
        result = done ? 1 : 0;
    } else {
        result = CCmdTarget::WindowProc(message, wParam, lParam, handled);
    }
    // ExecuteCommand has already asked for an update in the command branch; the pending flag makes
    // this second request cost nothing.
    ScheduleCommandUpdate();
    return result;
}

// Gathers many requests into one refresh. The first sets the flag and starts a zero timer, and
// further requests before the event loop runs return early. Ten messages in a row thus cause one
// pass over the actions.
void CMainFrame::ScheduleCommandUpdate() {
    if (m_bUpdatePending)
        return;
    m_bUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before the refresh, so a change that happens during it can schedule
        // another. With the frame as context object, the timer does not fire once the frame is
        // destroyed.
        m_bUpdatePending = false;
        UpdateCommandStates();
    });
}

void CMainFrame::UpdateCommandStates() {
    auto apply = [this](QAction* action) {
        const UINT id = action->data().toUInt();
        const CCmdUI state = CommandState(id);
        action->setEnabled(state.m_bEnabled);
        // A command whose work this version does not have says so in the status bar.
        if (!IsCommandAvailable(id))
            action->setStatusTip(UnavailableCommandText());
        else if (action->statusTip() == UnavailableCommandText())
            action->setStatusTip(CommandStatusText(id));
        if (action->isCheckable())
            action->setChecked(state.m_nCheck != 0);
    };
    for (const auto& [id, action] : m_actions)
        apply(action);
    for (QAction* action : m_aliasActions)
        apply(action);
}

// Tells a command that is merely off from one that has no handler in the view, the frame or the
// application; UpdateCommandStates words the status tip accordingly.
bool CMainFrame::IsCommandAvailable(UINT id) {
    CDVKwinView* view = GetActiveCaseView();
    if ((view && view->HasCommandHandler(id)) || HasCommandHandler(id) ||
        (m_app.target && m_app.target->HasCommandHandler(id)))
        return true;
    // Without a case window the view's commands cannot be asked: they are off, not missing.
    return !view;
}

QString CMainFrame::UnavailableCommandText() {
    return QStringLiteral("この機能は、このバージョンではまだ使用できません");
}

// Only looks up and returns null for a command without an action; use Action to create one.
QAction* CMainFrame::GetCommandAction(UINT id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::OpenWebPage(const QString& key) {
    const QString address = Profile::GetProfileString(kInfoSection, key);
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

void CMainFrame::RegisterHandlers() {
    RegisterTreeHandlers();
    RegisterShapeAndCaseHandlers();
    // Messages.
    SetMessageHandler(UWM_END_ARC_EDIT, [this](WPARAM, LPARAM) -> LRESULT {
        // The range editing flag is cleared even when there is no view to redraw; the trees are
        // refreshed only if one is active.
        if (CArcCase* arcCase = GetActiveArcCase(); arcCase && arcCase->GetRepeatList())
            arcCase->GetRepeatList()->m_bRangeEditing = FALSE;
        if (CDVKwinView* view = GetActiveCaseView()) {
            view->Redraw();
            RefreshWorkspaceTrees();
        }
        return 0;
    });
    SetMessageHandler(UWM_REFRESH_TREES, [this](WPARAM, LPARAM) -> LRESULT {
        RefreshWorkspaceTrees();
        return 0;
    });
    // The condition list's shapes changed in number (borings, imports): every case and every
    // registered result adapts its per-shape state to it.
    SetMessageHandler(UWM_ADJUST_CASES, [this](WPARAM, LPARAM) -> LRESULT {
        std::vector<CCase*> cases;
        // The 1 includes the input screen's case, because its per-shape state has to fit the
        // condition list too. The list can hold null entries, hence the test in the loop.
        GetCaseList(&cases, 1);
        for (CCase* c : cases)
            if (c)
                c->AdjustDatasize(m_site.pConditionList);
        RefreshWorkspaceTrees();
        if (m_site.pConditionList) {
            m_site.pConditionList->AdjustScfCaseParam();
            AdjustCalcResDatasize(m_site, m_site.pConditionList);
        }
        return 0;
    });
    SetMessageHandler(UWM_ACTIVATE_CASE, [this](WPARAM w, LPARAM l) { return OnActivateCase(w, l); });
    SetMessageHandler(UWM_INPUT_POINT, [this](WPARAM w, LPARAM) -> LRESULT {
        // A zero wParam is refused with -1 and leaves the site's modified state as it is.
        if (w == 0)
            return -1;
        SetSiteModified(true);
        return 0;
    });
    SetMessageHandler(UWM_CASE_ACTIVATED, [this](WPARAM w, LPARAM l) { return OnCaseActivated(w, l); });
    SetMessageHandler(UWM_SELECT_WORKSPACE_TAB,
                      [this](WPARAM w, LPARAM l) { return OnSelectWorkspaceTab(w, l); });
    SetMessageHandler(UWM_GET_CUR_VERSION, [](WPARAM, LPARAM) -> LRESULT { return DVK_CURRENT_DOC_VERSION; });
    SetMessageHandler(UWM_SET_MODIFIED, [this](WPARAM w, LPARAM) -> LRESULT {
        SetSiteModified(w != 0);
        return 0;
    });
    SetMessageHandler(UWM_ENABLE_REDRAW, [this](WPARAM w, LPARAM) -> LRESULT {
        // While this is 0, ID_INPUT_CHANGED does not redraw. Switching it on redraws once, which
        // catches up with changes made in between; a sender can thus make many changes at the cost
        // of one redraw.
        m_bRedrawOnChange = static_cast<int>(w);
        if (w != 0)
            RedrawAllViews();
        return 0;
    });
    SetMessageHandler(UWM_GET_CASE_LIST, [this](WPARAM w, LPARAM) -> LRESULT {
        // The sender passes a pointer to its own vector in wParam, which must stay valid during
        // the call. GetCaseList clears it first, and the input screen is left out.
        if (auto* out = reinterpret_cast<std::vector<CCase*>*>(w))
            GetCaseList(out, 0);
        return 0;
    });
    SetMessageHandler(UWM_GET_CASE_NAMES, [this](WPARAM w, LPARAM) -> LRESULT {
        auto* out = reinterpret_cast<QStringList*>(w);
        if (!out)
            return 0;
        // Names are appended to the sender's list without clearing it, so the returned size also
        // counts names that were in it before.
        std::vector<CDVKwinDoc*> docs;
        GetDocList(&docs, 0);
        for (const CDVKwinDoc* doc : docs)
            out->append(doc->GetCaseName());
        return out->size();
    });
    SetMessageHandler(UWM_GET_STATUS_BAR,
                      [this](WPARAM, LPARAM) -> LRESULT { return reinterpret_cast<LRESULT>(statusBar()); });

    // Private commands.
    SetCommandHandler(ID_INPUT_CHANGED, [this] {
        if (m_bRedrawOnChange)
            RedrawAllViews();
    });
    SetCommandHandler(ID_OPEN_INPUT_SCREEN, [this] {
        // There is at most one input screen made by this command: an existing one is brought to
        // the front, and only otherwise is a new document built.
        for (const auto& doc : m_docs)
            if (doc->IsInputScreen()) {
                m_pMdiArea->setActiveSubWindow(GetCaseFrame(doc.get()));
                RefreshWorkspaceTrees();
                return;
            }
        // A site always has its lists: the input case then owns its four objects like every
        // other case, so that the site can be written.
        auto doc = m_site.pConditionList && m_site.pRepeatList
                       ? CDVKwinDoc::Create(m_site.pConditionList, m_site.pRepeatList)
                       : std::make_unique<CDVKwinDoc>();
        // Marked as the input screen before it is added, because adding activates the window and
        // the activation code asks for this mark.
        doc->SetInputScreen(1);
        doc->SetCaseName(QStringLiteral("入力画面"));
        doc->SetCaseTitle(doc->GetCaseName());
        AddCaseDocument(std::move(doc));
    });

    // Case commands.
    SetCommandHandler(ID_DELETE_CASE, [this] {
        // The close is queued and runs after the command has returned, so the window does not go
        // away while its own command is still being handled.
        if (CChildFrame* frame = ActiveCaseFrame())
            QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    });
    SetUpdateHandler(ID_DELETE_CASE, [this](CCmdUI* ui) {
        const CDVKwinDoc* doc = GetActiveCaseDoc();
        ui->Enable(doc && !doc->IsInputScreen() && !IsSimpleMode() && doc->CanEditCase());
    });
    SetCommandHandler(ID_MOUSE_INPUT, [this] {
        // Redrawing shows the new mode in the views. RuleState keeps this command off outside the
        // input screen, so the toggle is reached only there.
        g_bMouseInput = g_bMouseInput ? 0 : 1;
        RedrawAllViews();
    });

    // Bars and windows.
    SetCommandHandler(ID_VIEW_WORKSPACE,
                      [this] { m_pWorkspaceBar->setVisible(!m_pWorkspaceBar->isVisible()); });
    SetUpdateHandler(ID_VIEW_WORKSPACE,
                     [this](CCmdUI* ui) { ui->SetCheck(m_pWorkspaceBar->isVisible() ? 1 : 0); });
    SetCommandHandler(ID_VIEW_INPUTBAR, [this] { m_pInputBar->setVisible(!m_pInputBar->isVisible()); });
    SetUpdateHandler(ID_VIEW_INPUTBAR,
                     [this](CCmdUI* ui) { ui->SetCheck(m_pInputBar->isVisible() ? 1 : 0); });
    SetCommandHandler(ID_VIEW_TOOLBAR, [this] {
        QToolBar* bar = GetToolBar(AFX_IDW_TOOLBAR);
        bar->setVisible(!bar->isVisible());
    });
    SetUpdateHandler(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) {
        QToolBar* bar = GetToolBar(AFX_IDW_TOOLBAR);
        ui->SetCheck(bar && bar->isVisible() ? 1 : 0);
    });
    SetCommandHandler(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    SetUpdateHandler(ID_VIEW_STATUS_BAR,
                     [this](CCmdUI* ui) { ui->SetCheck(statusBar()->isVisible() ? 1 : 0); });
    SetCommandHandler(ID_WORKBOOK_MODE, [this] {
        const bool tabbed = m_pMdiArea->viewMode() == QMdiArea::TabbedView;
        m_pMdiArea->setViewMode(tabbed ? QMdiArea::SubWindowView : QMdiArea::TabbedView);
    });
    SetUpdateHandler(ID_WORKBOOK_MODE, [this](CCmdUI* ui) {
        ui->SetCheck(m_pMdiArea->viewMode() == QMdiArea::TabbedView ? 1 : 0);
    });
    SetCommandHandler(ID_BAR_STYLE, [this] {
        int fixedWord = 0, toolbarWord = 0, barWord = 0;
        // The dialog edits these three words through pointers, and they are applied only when it
        // is accepted. Cancelling leaves the bars as they are.
        CollectBarStyles(&fixedWord, &toolbarWord, &barWord);
        auto dlg = std::make_unique<CBarStyleDlg>(&fixedWord, &toolbarWord, &barWord, this);
        if (dlg->exec() == QDialog::Accepted)
            ApplyBarStyles(fixedWord, toolbarWord, barWord);
    });
    SetCommandHandler(ID_VIEW_CUSTOMIZE, [this] {
        auto dlg = std::make_unique<CToolBarCustomizeDlg>(this);
        dlg->exec();
    });
    // Goes through closeEvent and OnClose, so leaving by the menu can be refused in the same way
    // as closing the window.
    SetCommandHandler(ID_APP_EXIT, [this] { close(); });

    // Update program and web pages.
    SetCommandHandler(ID_UPDATE_CHECK, [this] { RunUpdateCheck(true); });
    SetCommandHandler(ID_NEWS_CHECK, [this] { RunNewsCheck(true); });
    const std::pair<UINT, const char*> pages[] = {{ID_SUPPORT_PAGE, "SupportPage"},
                                                  {ID_INFO_SERVICE_PAGE, "InfoServicePage"},
                                                  {ID_HELP, "HomePage"},
                                                  {ID_HELP_INDEX, "HomePage"},
                                                  {ID_HOME_PAGE, "HomePage"}};
    for (const auto& [id, key] : pages) {
        // Both lambdas keep their own copy of the key, since the table and the loop variable are
        // gone when the command runs.
        const QString entry = QString::fromLatin1(key);
        SetCommandHandler(id, [this, entry] { OpenWebPage(entry); });
        // The addresses are settings: without one the command has nothing to open.
        SetUpdateHandler(id, [entry](CCmdUI* ui) {
            ui->Enable(!Profile::GetProfileString(kInfoSection, entry).isEmpty());
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Case windows

std::vector<CChildFrame*> CMainFrame::CaseFrames() const {
    // Returns a copy in creation order. Callers can therefore remove or delete windows while they
    // loop over it.
    std::vector<CChildFrame*> frames;
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* frame = qobject_cast<CChildFrame*>(w))
            frames.push_back(frame);
    return frames;
}

CChildFrame* CMainFrame::ActiveCaseFrame() const {
    auto* frame = qobject_cast<CChildFrame*>(m_pMdiArea->currentSubWindow());
    // A window counts as active only while it is registered for its document. During closing the
    // MDI area may still name a window whose document has left m_frames; the result is then null,
    // as if no case were active.
    if (!frame || !frame->GetDocument() || GetCaseFrame(frame->GetDocument()) != frame)
        return nullptr;
    return frame;
}

// Takes ownership of the document, creates its window and returns it; null in gives null out. The
// window belongs to the MDI area, and m_frames holds a plain pointer to it.
CChildFrame* CMainFrame::AddCaseDocument(std::unique_ptr<CDVKwinDoc> doc) {
    if (!doc)
        return nullptr;
    if (doc->GetTitle().isEmpty())
        doc->SetCaseTitle(doc->GetCaseName());
    // The raw pointer is taken before the move, which leaves doc empty. The document joins m_docs
    // before the planning links are bound, so its case is already part of the list that is handed
    // out.
    CDVKwinDoc* pDoc = doc.get();
    m_docs.push_back(std::move(doc));
    BindPlanCaseLinks();
    auto* frame = new CChildFrame(this, pDoc);
    // Registered before the window is shown, because ActiveCaseFrame and the activation handler
    // ignore a window they cannot find here.
    m_frames[pDoc] = frame;
    // The window joins the tabs without taking the activation: ActivateFrame decides.
    frame->setAttribute(Qt::WA_ShowWithoutActivating);
    CChildFrame* previous = ActiveCaseFrame();
    m_pMdiArea->addSubWindow(frame);
    frame->showMaximized();
    // If showing the window took the activation anyway, it goes back to the earlier window.
    // ActivateFrame below then makes the switch once the menus are right.
    if (previous && m_pMdiArea->currentSubWindow() != previous)
        m_pMdiArea->setActiveSubWindow(previous);
    UpdateMenuBar();
    frame->ActivateFrame();
    ScheduleCommandUpdate();
    return frame;
}

CChildFrame* CMainFrame::GetCaseFrame(const CDVKwinDoc* pDoc) const {
    auto it = m_frames.find(pDoc);
    return it == m_frames.end() ? nullptr : it->second;
}

// Closes one case if its document agrees and returns false when nothing was closed. A window that
// is already unregistered is refused, so a second close request for it has no effect.
bool CMainFrame::CloseCaseFrame(CChildFrame* pFrame) {
    CDVKwinDoc* doc = pFrame ? pFrame->GetDocument() : nullptr;
    if (!doc || GetCaseFrame(doc) != pFrame)
        return false;
    if (!doc->QueryCloseDocument())
        return false;
    // The flag and the name are read before the removal. RemoveCaseFrame destroys the document,
    // and the name is still needed to delete the case's results.
    const bool byUser = g_bConfirmCaseDelete;
    const QString name = doc->GetCaseName();
    RemoveCaseFrame(pFrame);
    // A deleted case takes its registered results with it (closing all cases to replace the site
    // does not come here: the new site brings its own results).
    DeleteCalcResCase(m_site, name);
    if (byUser) {
        // Sent after the removal, so the handler works with the case that is active now, or clears
        // the trees and the input bar if none is left.
        SendMessage(this, UWM_CASE_ACTIVATED, 0, 0);
        SetSiteModified(true);
    }
    return true;
}

// Takes a case out without asking or touching its results; CloseCaseFrame and CloseAllCases build
// on it. The caller must pass a window that has a document.
void CMainFrame::RemoveCaseFrame(CChildFrame* pFrame) {
    CDVKwinDoc* doc = pFrame->GetDocument();
    // Keeps the document alive until this method returns. The pointer comparisons, the tree
    // cleanup and the view's detaching all happen before it is destroyed.
    std::unique_ptr<CDVKwinDoc> owned;
    for (auto it = m_docs.begin(); it != m_docs.end(); ++it)
        if (it->get() == doc) {
            owned = std::move(*it);
            m_docs.erase(it);
            break;
        }
    m_frames.erase(doc);
    // Runs after the document has left m_docs, so the lists handed out no longer contain its case.
    BindPlanCaseLinks();
    // Nothing may keep pointing at the case that goes.
    if (m_pLastCaseDoc == doc) {
        m_pLastCaseDoc = nullptr;
        m_pLastCase = nullptr;
    }
    if (m_pLastCaseDocActivated == doc)
        m_pLastCaseDocActivated = nullptr;
    // A tree that showed the case goes empty until the next fill.
    if (m_compTree.pDoc == doc) {
        // Resets the record to empty but carries the fill counter over, so the count keeps growing
        // over the frame's life.
        m_compTree = TreeFill{nullptr, 0, true, m_compTree.nFills};
        if (m_pWorkspace)
            m_pWorkspace->GetComposView()->DeleteAllItems();
    }
    if (m_arcTree.pDoc == doc) {
        m_arcTree = TreeFill{nullptr, 0, true, m_arcTree.nFills};
        if (m_pWorkspace)
            m_pWorkspace->GetArcView()->DeleteAllItems();
    }
    // The view must let go of the document first: the window lives on until the event loop deletes
    // it, while the document ends with this method.
    pFrame->GetView()->DetachDocument();
    m_pMdiArea->removeSubWindow(pFrame);
    // Qt does not delete a window that is removed from the MDI area, so this does. It is deferred
    // because the call may come from the window's own close handling.
    pFrame->deleteLater();
    UpdateMenuBar();
    ScheduleCommandUpdate();
}

void CMainFrame::BindPlanCaseLinks() {
    // the planning data's links to other cases (the case before the works) follow the site's cases
    std::vector<CCase*> cases;
    for (const auto& doc : m_docs)
        cases.push_back(doc->GetCase());
    // The case list is complete before the first works object gets it, so links can point to cases
    // that come later in m_docs. Documents without planning data are skipped.
    for (const auto& doc : m_docs)
        if (CTaisakukou* works = doc->GetTaisakukou())
            works->BindSiteCases(cases);
}

// True as soon as one case's planning is working. OnClose uses it to refuse the shutdown.
bool CMainFrame::IsPlanningAtWork() const {
    for (const auto& doc : m_docs)
        if (const CTaisakukou* works = doc->GetTaisakukou(); works && works->State().IsWorking())
            return true;
    return false;
}

void CMainFrame::CloseAllCases() {
    // The confirm flag is switched off for the loop and then put back to its earlier value, so a
    // caller that had already turned it off finds it still off. The documents are not asked
    // whether they agree.
    const bool confirm = g_bConfirmCaseDelete;
    g_bConfirmCaseDelete = false;
    for (CChildFrame* frame : CaseFrames())
        if (frame->GetDocument() && GetCaseFrame(frame->GetDocument()) == frame)
            RemoveCaseFrame(frame);
    g_bConfirmCaseDelete = confirm;
}

// Renames a case in each place that stores its name. An empty name or one that another case uses
// is refused with false; the present name returns true and does not mark the site as modified.
bool CMainFrame::RenameCase(CDVKwinDoc* pDoc, const QString& newName) {
    if (!pDoc || newName.isEmpty())
        return false;
    const QString oldName = pDoc->GetCaseName();
    if (newName == oldName)
        return true;
    for (const auto& doc : m_docs)
        if (doc.get() != pDoc && doc->GetCaseName() == newName)
            return false;
    pDoc->SetCaseName(newName);
    if (m_site.pConditionList) {
        // Condition list, results and planning data refer to a case by name. They need both names,
        // which is why the old one is saved before SetCaseName; skipping one would leave entries
        // under the old name.
        m_site.pConditionList->ChangeCasename(oldName, newName);
        m_site.pConditionList->RevInfoCasename(oldName, newName);
    }
    ChangeCalcResCasename(m_site, oldName, newName);
    if (CTaisakukou* t = pDoc->GetTaisakukou())
        t->OnCaseRenamed(oldName, newName);
    BindPlanCaseLinks();
    pDoc->SetCaseTitle(newName);
    if (CChildFrame* frame = GetCaseFrame(pDoc))
        frame->setWindowTitle(pDoc->GetTitle());
    RefreshWorkspaceTrees();
    SetSiteModified(true);
    return true;
}

CDVKwinView* CMainFrame::GetActiveCaseView() const {
    CChildFrame* frame = ActiveCaseFrame();
    return frame ? frame->GetView() : nullptr;
}

CDVKwinDoc* CMainFrame::GetActiveCaseDoc() const {
    CChildFrame* frame = ActiveCaseFrame();
    return frame ? frame->GetDocument() : nullptr;
}

// Like the other getters for the active case, it returns null without one. The object belongs to
// the document, so the pointer must not be kept after the case is closed.
CCase* CMainFrame::GetActiveCase() const {
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    return doc ? doc->GetCase() : nullptr;
}

CArcCase* CMainFrame::GetActiveArcCase() const {
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    return doc ? doc->GetArcCase() : nullptr;
}

CTaisakukou* CMainFrame::GetActiveTaisakukou() const {
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    return doc ? doc->GetTaisakukou() : nullptr;
}

CTansuiArc* CMainFrame::GetActiveTansuiArc() const {
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    return doc ? doc->GetTansuiArc() : nullptr;
}

// Counts from 1 and leaves the input screen out. With the documents {input, A, B} and B active,
// the list is {A, B}, B has index 1 and the result is 2. No active case, or the input screen,
// gives -1.
int CMainFrame::GetActiveCaseNumber() const {
    const CDVKwinDoc* active = GetActiveCaseDoc();
    if (!active || active->IsInputScreen())
        return -1;
    std::vector<CDVKwinDoc*> docs;
    GetDocList(&docs, 0);
    for (size_t i = 0; i < docs.size(); ++i)
        if (docs[i] == active)
            return static_cast<int>(i) + 1;
    return -1;
}

// Clears the output, fills it in m_docs order and returns the count. With 0 the input screen is
// left out and with 1 it is included; another value gives an empty list. The pointers stay owned
// by m_docs.
int CMainFrame::GetDocList(std::vector<CDVKwinDoc*>* out, int bAll) const {
    out->clear();
    if (bAll != 0 && bAll != 1)
        return 0;
    for (const auto& doc : m_docs)
        if (bAll == 1 || !doc->IsInputScreen())
            out->push_back(doc.get());
    return static_cast<int>(out->size());
}

namespace {
// Shared body of the typed lists below. It adds one entry per document even when the object is
// null, so index i matches index i of GetDocList with the same bAll. Callers must test the
// entries.
template <class T, class Get> int ListOf(const CMainFrame& frame, std::vector<T*>* out, int bAll, Get get) {
    std::vector<CDVKwinDoc*> docs;
    frame.GetDocList(&docs, bAll);
    out->clear();
    for (CDVKwinDoc* doc : docs)
        out->push_back(get(doc));
    return static_cast<int>(out->size());
}
} // namespace

int CMainFrame::GetCaseList(std::vector<CCase*>* out, int bAll) const {
    return ListOf(*this, out, bAll, [](CDVKwinDoc* d) { return d->GetCase(); });
}

int CMainFrame::GetArcCaseList(std::vector<CArcCase*>* out, int bAll) const {
    return ListOf(*this, out, bAll, [](CDVKwinDoc* d) { return d->GetArcCase(); });
}

int CMainFrame::GetTansuiArcList(std::vector<CTansuiArc*>* out, int bAll) const {
    return ListOf(*this, out, bAll, [](CDVKwinDoc* d) { return d->GetTansuiArc(); });
}

int CMainFrame::GetTaisakukouList(std::vector<CTaisakukou*>* out, int bAll) const {
    return ListOf(*this, out, bAll, [](CDVKwinDoc* d) { return d->GetTaisakukou(); });
}

int CMainFrame::HasStratumPolygons() const {
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    return doc && doc->HasStratumPolygons() ? 1 : 0;
}

void CMainFrame::ActivateCaseByIndex(int n) {
    std::vector<CDVKwinDoc*> cases;
    const int count = GetDocList(&cases, 0);
    if (n < 0 || n > count || n >= static_cast<int>(m_docs.size()))
        return;
    if (CChildFrame* frame = GetCaseFrame(m_docs[static_cast<size_t>(n)].get()))
        m_pMdiArea->setActiveSubWindow(frame);
}

void CMainFrame::ReorderDocs(const std::vector<CDVKwinDoc*>* docs) {
    if (!docs || docs->empty())
        return;
    // Named documents are moved out in the wanted order and appended, so those not named come
    // first. {I, A, B, C} with the order {C, A} becomes {I, B, C, A}. Pointers that are unknown or
    // repeated match nothing and are skipped. The documents themselves do not move in memory, so
    // the keys of m_frames stay valid.
    std::vector<std::unique_ptr<CDVKwinDoc>> moved;
    for (CDVKwinDoc* wanted : *docs)
        for (auto it = m_docs.begin(); it != m_docs.end(); ++it)
            if (it->get() == wanted) {
                moved.push_back(std::move(*it));
                m_docs.erase(it);
                break;
            }
    for (auto& doc : moved)
        m_docs.push_back(std::move(doc));
}

void CMainFrame::RedrawAllViews() {
    // Windows are redrawn whether or not they are active. The optional callback runs afterwards,
    // when the views have had their turn.
    for (CChildFrame* frame : CaseFrames())
        frame->GetView()->Redraw();
    if (m_afterRedrawAll)
        m_afterRedrawAll();
}

// ---------------------------------------------------------------------------------------------
// Workspace trees

void CMainFrame::FillCompositionTree(const CDVKwinDoc* pDoc, int nInputScreen) {
    // Records which document the tree shows, which lets RemoveCaseFrame empty the tree when that
    // case goes. The record is kept even when there is no workspace window; a null document fills
    // the tree without a case.
    m_compTree.pDoc = pDoc;
    m_compTree.nInputScreen = nInputScreen;
    m_compTree.bEmpty = false;
    ++m_compTree.nFills;
    if (m_pWorkspace)
        m_pWorkspace->GetComposView()->FillTree(m_site.pConditionList, pDoc ? pDoc->GetCase() : nullptr,
                                                nInputScreen);
}

void CMainFrame::FillArcTree(const CDVKwinDoc* pDoc) {
    m_arcTree.pDoc = pDoc;
    m_arcTree.nInputScreen = 0;
    m_arcTree.bEmpty = false;
    ++m_arcTree.nFills;
    if (m_pWorkspace)
        m_pWorkspace->GetArcView()->FillTree(m_site.pConditionList, pDoc ? pDoc->GetCase() : nullptr,
                                             pDoc ? pDoc->GetArcCase() : nullptr);
}

// Empties both trees and their records together, keeping the fill counters. The records must not
// go on naming a document that may be destroyed.
void CMainFrame::ClearTrees() {
    m_compTree = TreeFill{nullptr, 0, true, m_compTree.nFills};
    m_arcTree = TreeFill{nullptr, 0, true, m_arcTree.nFills};
    if (m_pWorkspace) {
        m_pWorkspace->GetComposView()->DeleteAllItems();
        m_pWorkspace->GetArcView()->DeleteAllItems();
    }
}

// Fills both trees anew from the active case, without the check for a changed case that
// OnCaseActivated makes. Use it when the data changed but the case did not.
void CMainFrame::RefreshWorkspaceTrees() {
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    FillCompositionTree(doc, 0);
    FillArcTree(doc);
}

// ---------------------------------------------------------------------------------------------
// Message handlers

LRESULT CMainFrame::OnActivateCase(WPARAM wParam, LPARAM) {
    // wParam is the address of a QString with the case name, which the sender keeps alive during
    // the call. The result is the address of the case's view, or 0 if no case of that name has a
    // window.
    const auto* name = reinterpret_cast<const QString*>(wParam);
    if (!name)
        return 0;
    for (const auto& doc : m_docs) {
        if (doc->GetCaseName() != *name)
            continue;
        CChildFrame* frame = GetCaseFrame(doc.get());
        if (!frame)
            return 0;
        m_pMdiArea->setActiveSubWindow(frame);
        RefreshWorkspaceTrees();
        return reinterpret_cast<LRESULT>(frame->GetView());
    }
    return 0;
}

LRESULT CMainFrame::OnSelectWorkspaceTab(WPARAM wParam, LPARAM) {
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    // The second tab is available only for a case with the repeat setting. A wParam other than 0
    // or 1 updates this but leaves the current tab alone.
    m_pWorkspaceTabs->setTabEnabled(1, doc && doc->IsRepeatCaseSetting());
    if (wParam == 0 || wParam == 1)
        m_pWorkspaceTabs->setCurrentIndex(static_cast<int>(wParam));
    return 0;
}

// Brings status text, tabs, trees and input bar in line with the active case. It returns -1
// without a case or when the case is the same as last time, 0 when it changed or has no name yet,
// and 1 when lParam is 1 and a named case is active.
LRESULT CMainFrame::OnCaseActivated(WPARAM wParam, LPARAM lParam) {
    if (!m_pWorkspaceBar)
        return 0;
    const CDVKwinDoc* doc = GetActiveCaseDoc();
    if (!doc) {
        ClearTrees();
        m_nLastSheet = -1;
        m_pLastCaseDocActivated = nullptr;
        EnableInput(false);
        if (m_inputBar.clearPanes)
            m_inputBar.clearPanes(-1);
        SetPaneText(QString());
        return -1;
    }
    if (doc->GetCaseName().isEmpty())
        return 0;
    const bool input = doc->IsInputScreen();
    if (!input) {
        // Remembers the last real case, so that the input screen can go on showing its
        // composition.
        m_pLastCase = doc->GetCase();
        m_pLastCaseDoc = doc;
    }
    const bool repeat = doc->IsRepeatCaseSetting();
    SetPaneText(repeat ? doc->GetCaseName() + QStringLiteral(" (繰返し円弧計算)") : doc->GetCaseName());
    // Switching to a case with a wParam other than 0 ends mouse input; with 0 it stays as it was.
    if (g_bMouseInput && wParam != 0)
        g_bMouseInput = 0;
    m_pWorkspaceTabs->setTabEnabled(1, input || repeat);
    m_pWorkspaceTabs->setCurrentIndex(repeat ? 1 : 0);

    // The trees follow the case, not the tab position: deleting or adding a case renumbers the tabs.
    const bool changed = doc != m_pLastCaseDocActivated;
    if (changed) {
        // On the input screen the composition tree shows the last real case, or the input document
        // if there has been none. The arc tree takes the active document in both situations.
        if (input)
            FillCompositionTree(m_pLastCaseDoc ? m_pLastCaseDoc : doc, 1);
        else
            FillCompositionTree(doc, 0);
        FillArcTree(doc);
        m_pLastCaseDocActivated = doc;
    } else if (lParam != 1 && input) {
        // The input screen was activated again without a change of case: its trees are filled
        // again unless lParam is 1.
        FillCompositionTree(doc, 1);
        FillArcTree(doc);
    }
    m_nLastSheet = static_cast<int>(wParam);
    EnableInput(input);
    if (lParam == 1)
        return 1;
    return changed ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------
// Close, activation, drop

bool CMainFrame::OnClose() {
    // Planning work is checked before the save prompt, so the user is not asked about saving when
    // the program cannot close anyway. Returning false here or after a cancelled prompt changes no
    // settings.
    if (IsPlanningAtWork()) {
        AfxMessageBox(QStringLiteral("現在この動作はできません。"), MB_OK);
        return false;
    }
    if (m_app.saveModifiedPrompt && m_app.saveModifiedPrompt() == IDCANCEL)
        return false;
    g_bConfirmCaseDelete = false;
    Profile::CWriter w;
    w.Set(kInfoSection, QStringLiteral("ShowComand"), isMaximized() ? 3 : 1);
    w.Set(kInfoSection, QStringLiteral("SIUnit"), static_cast<int>(CUnitFilter::IsEnableSIUnit()));
    w.Set(kInfoSection, QStringLiteral("BoringStartup"), static_cast<int>(g_bBoringStartup));
    w.Set(kInfoSection, QStringLiteral("LasDirectry"), QDir::currentPath());
    // The layout is saved while the bars and windows still exist. Entries are collected in one
    // writer and written by the Save below.
    SaveBarState(w);
    w.Set(kInfoSection, QStringLiteral("Ganma_W"), QString::asprintf("%lf", CCase::GetGanmaW()));
    w.Save();
    // Set before the cases go, so that each removal does not activate the next window.
    m_bClosing = true;
    CloseAllCases();
    return true;
}

void CMainFrame::OnQueryEndSession() {
    // No window can ask the user while the session ends, so the confirmation for closing a case is
    // turned off.
    g_bConfirmCaseDelete = false;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (OnClose())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The title is computed again whenever the window becomes active, which picks up changes
        // made since it was last set.
        setWindowTitle(MainTitle());
    }
}

QString CMainFrame::MainTitle() const {
    return m_app.mainTitle ? m_app.mainTitle()
                           : QStringLiteral("Merolith Version7 - [%1]").arg(QStringLiteral("無題"));
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList files;
    // Addresses that are not local files are left out, so a dropped web link gives an empty list,
    // which OnDropFiles ignores.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    // The event's position is relative to the frame and is converted to the MDI area, the
    // coordinates in which the drop point is handed on.
    const QPoint point = m_pMdiArea->mapFrom(this, event->position().toPoint());
    OnDropFiles(files, point);
    event->acceptProposedAction();
}

void CMainFrame::OnDropFiles(const QStringList& files, const QPoint& point) {
    if (files.isEmpty() || files.first().isEmpty())
        return;
    // Only the first of several dropped files is opened. The test ignores case, so "A.DVK" counts
    // as the DOS format as well as "a.dvk".
    const QString path = files.first();
    const bool dos =
        path.size() >= 4 && path.right(4).compare(QLatin1String(".dvk"), Qt::CaseInsensitive) == 0;
    if (m_app.openDroppedFile)
        m_app.openDroppedFile(path, dos, point);
    update();
}

// ---------------------------------------------------------------------------------------------
// Bar styles

QToolBar* CMainFrame::GetToolBar(UINT id) const {
    auto it = m_toolBars.find(id);
    return it == m_toolBars.end() ? nullptr : it->second;
}

std::vector<QToolBar*> CMainFrame::GetToolBars() const {
    std::vector<QToolBar*> bars;
    for (const auto& [id, bar] : m_toolBars)
        bars.push_back(bar);
    return bars;
}

// Joins the styles of the bars with OR: a bit is set if at least one bar has it. With four plain
// toolbars and one flat one, the flat bit is on, and applying the words unchanged makes the others
// flat too.
void CMainFrame::CollectBarStyles(int* fixedWord, int* toolbarWord, int* barWord) const {
    *fixedWord = 0;
    *toolbarWord = 0;
    *barWord = 0;
    for (const auto& [id, bar] : m_toolBars) {
        *toolbarWord |= bar->property(kExStyle).toInt() & CBRS_EX_BITS;
        if (bar->property(kFixedSize).toBool())
            *fixedWord |= CBRS_SIZE_FIXED;
    }
    for (const QDockWidget* dock : {m_pWorkspaceBar, m_pInputBar})
        *barWord |= dock->property(kExStyle).toInt() & CBRS_EX_BITS;
}

void CMainFrame::ApplyBarStyles(int fixedWord, int toolbarWord, int barWord) {
    SetSiteModified(true);
    SetBarStyles(fixedWord, toolbarWord, barWord);
    if (!(toolbarWord & CBRS_EX_FLATSTYLE))
        m_bFlatLook = false;
}

void CMainFrame::SetBarStyles(int fixedWord, int toolbarWord, int barWord) {
    for (const auto& [id, bar] : m_toolBars) {
        // Replaces only the bits within CBRS_EX_BITS and keeps the rest of the style word. If the
        // word is 0, those bits are cleared.
        const int style = (bar->property(kExStyle).toInt() & ~CBRS_EX_BITS) | (toolbarWord & CBRS_EX_BITS);
        bar->setProperty(kExStyle, style);
        bar->setProperty(kFixedSize, (fixedWord & CBRS_SIZE_FIXED) != 0);
        // The gripper bit decides whether the toolbar can be moved.
        bar->setMovable((style & CBRS_EX_GRIPPER) != 0);
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            button->setAutoRaise((style & CBRS_EX_FLATSTYLE) != 0);
    }
    for (QDockWidget* dock : {m_pWorkspaceBar, m_pInputBar}) {
        const int style = (dock->property(kExStyle).toInt() & ~CBRS_EX_BITS) | (barWord & CBRS_EX_BITS);
        dock->setProperty(kExStyle, style);
        // A dock can always be moved. The close button appears with either the close or the
        // maximize bit, and floating needs the maximize bit, so maximize alone gives both.
        QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetMovable;
        if (style & (CBRS_EX_GRIPPER_CLOSE | CBRS_EX_GRIPPER_MAXIMIZE))
            features |= QDockWidget::DockWidgetClosable;
        if (style & CBRS_EX_GRIPPER_MAXIMIZE)
            features |= QDockWidget::DockWidgetFloatable;
        dock->setFeatures(features);
        // Without a gripper the bar shows no caption.
        if (style & CBRS_EX_GRIPPER) {
            // Passing null brings Qt's own caption back but does not delete the empty widget that
            // replaced it, so that is done here.
            if (QWidget* empty = dock->titleBarWidget()) {
                dock->setTitleBarWidget(nullptr);
                delete empty;
            }
        } else if (!dock->titleBarWidget()) {
            // An empty widget as title bar hides the caption. The test before it keeps repeated
            // calls from stacking up further widgets.
            dock->setTitleBarWidget(new QWidget(dock));
        }
    }
}

CMainFrame* CMainFrame::FindMainFrame() {
    // Searches the top-level windows and returns the first main frame, or null when there is none,
    // so callers must test the result.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CMainFrame*>(w))
            return frame;
    return nullptr;
}

void CFrameDisableScope::Disable() {
    // A scope that already holds the frame just disables it again.
    if (m_pFrame) {
        m_pFrame->setEnabled(false);
        return;
    }
    CMainFrame* frame = CMainFrame::FindMainFrame();
    // If the frame is already disabled, another scope did it and this one keeps no pointer. With
    // two nested scopes, the inner Restore then does nothing and the frame stays disabled until
    // the outer one restores it.
    if (!frame || !frame->isEnabled())
        return;
    m_pFrame = frame;
    frame->setEnabled(false);
}

void CFrameDisableScope::Restore() {
    // Enables the frame only if this scope disabled it, and forgets it afterwards, so a second
    // call has no effect.
    if (m_pFrame)
        m_pFrame->setEnabled(true);
    m_pFrame = nullptr;
}
