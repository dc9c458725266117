/*
 * Holds the fixed command data of the main window and answers lookups by command id. Separate
 * tables carry the enabling rules, the menu captions and the prompts; each is built on first use
 * and not changed afterwards. FindFrameCommandRule searches an index laid over the rule table, and
 * CommandToolTip derives a tip from the caption where the prompt supplies none. An id that a table
 * does not hold gives a null rule or an empty string, so callers can ask for any id.
 */
#include "CommandTable.h"

#include "resource.h"

#include <QtCore/QStringList>

#include <map>

const std::vector<CommandRule>& FrameCommandRules() {
    using R = CmdRule;
    // The order of the rows carries no meaning for FindFrameCommandRule, which goes through a map.
    // Each id should appear once, because the index keeps a single rule per id. A new command that
    // needs a rule gets a row here; its caption and prompt are entered separately in the tables
    // below.
    static const std::vector<CommandRule> rules = {
        // New shapes and boring input.
        {ID_NEW_TOPOGRAPH, R::InputScreen, true},
        {ID_NEW_STRATUM_LINE, R::InputScreen, true},
        {ID_NEW_WATER_LEVEL, R::InputScreen, true},
        {ID_NEW_SLIDE_FACE, R::InputScreen, true},
        {ID_NEW_OVERLOAD, R::InputScreen, true},
        {ID_INPUT_BORING, R::InputScreen, true},
        // Pane edit commands and the tree's delete.
        {ID_PANE_INSERT, R::InputScreen, false},
        {ID_PANE_DELETE, R::InputScreen, false},
        {ID_PANE_CUT, R::InputScreen, false},
        {ID_PANE_COPY, R::InputScreen, false},
        {ID_PANE_PASTE, R::InputScreen, false},
        {ID_PANE_CORRECT, R::InputScreen, false},
        {ID_TREE_DELETE, R::InputScreen, false},
        // Automatic calculations, construction checks, pile ranges.
        {ID_AUTO_HAIDO, R::CalcCase, true},
        {ID_AUTO_OSAE, R::CalcCase, true},
        {ID_AUTO_ROAD, R::CalcCase, true},
        {ID_AUTO_WATER, R::CalcCase, true},
        {ID_AUTO_HANEAGE, R::CalcCase, true},
        {ID_AUTO_TANSUI, R::CalcCase, true},
        {ID_AUTO_WATER_LINK, R::CalcCase, true},
        {ID_CHECK_KIRIDO, R::CalcCase, true},
        {ID_CHECK_MORIDO, R::CalcCase, true},
        {ID_ANCHOR_ORDER, R::CalcCase, true},
        {ID_ANCHOR_REVERSE, R::CalcCase, true},
        {ID_PILE_RANGE_RESIST, R::CalcCase, true},
        {ID_PILE_RANGE_HANEAGE, R::CalcCase, true},
        // Options that need stratum polygons.
        {ID_ANCHOR_OPTION, R::CalcCaseWithPolygons, true},
        {ID_SEEPAGE_OPTION, R::CalcCaseWithPolygons, true},
        {ID_DEFORMATION_OPTION, R::CalcCaseWithPolygons, true},
        {ID_SIMPLE_SEEPAGE_OPTION, R::CalcCaseWithPolygons, true},
        // Site and case commands.
        {ID_FILE_NEW, R::AnyCase, true},
        {ID_NEW_SITE, R::AnyCase, true},
        {ID_NEW_CASE_COPY, R::NotInputScreen, true},
        {ID_UNIT_SETTINGS, R::AnyCase, true},
        {ID_FILE_SAVE_SITE, R::AnyCase, false},
        {ID_FILE_SAVE_AS_SITE, R::AnyCase, false},
        {ID_GRID_SETTINGS, R::AnyCase, false},
        {ID_FILE_OPEN_SITE, R::AnyCase, false},
        // Enabled except in the simplified mode.
        {ID_ANCHOR_LINK, R::Enabled, true},
        {ID_CAD_IMPORT, R::Enabled, true},
        {ID_CAD_EXPORT, R::Enabled, true},
        {ID_DOS_IMPORT, R::Enabled, true},
        {ID_DOS_EXPORT, R::Enabled, true},
        {ID_NEW_CENTER_RANGE, R::Enabled, true},
        {ID_NEW_PASS_LINE, R::Enabled, true},
        {ID_NEW_NOT_LINE, R::Enabled, true},
        {ID_EDIT_NOTPASS_STRATUM, R::NotInputScreen, true},
        {ID_UPDATE_CHECK, R::Enabled, false},
        {ID_INPUT_SLOPE, R::Gradient, false},
        {ID_MOUSE_INPUT, R::MouseInput, false},
        {ID_SHOW_STRATUM_NAME, R::StratumNames, false},
    };
    return rules;
}

const CommandRule* FindFrameCommandRule(UINT id) {
    // The index stores pointers into the static rule vector instead of copies. They stay valid
    // because that vector is const and lives until the program ends; building the rules anew or
    // growing them later would leave the pointers dangling. If an id were listed twice, the later
    // row would win, as the assignment overwrites the earlier pointer.
    static const std::map<UINT, const CommandRule*> index = [] {
        std::map<UINT, const CommandRule*> m;
        for (const CommandRule& r : FrameCommandRules())
            m[r.id] = &r;
        return m;
    }();
    auto it = index.find(id);
    // Null is a normal answer here, meaning that the table has no rule for the command, and has to
    // be tested before use.
    return it == index.end() ? nullptr : it->second;
}

namespace {
const std::map<UINT, const char*>& Captions() {
    // The literals are read with QString::fromUtf8, so this source has to be compiled with UTF-8
    // string literals or the Japanese text breaks. CommandToolTip depends on the caption's form:
    // text, then an optional access key as "(&X)", an optional "...", and last an optional tab
    // with the shortcut.
    static const std::map<UINT, const char*> captions = {
        {ID_NEW_SITE, "新規の現場作成(&N)\tCtrl+N"},
        {ID_FILE_NEW, "ケースの新規作成"},
        {ID_NEW_CASE_COPY, "ケースの新規作成 (コピー)"},
        {ID_FILE_OPEN_SITE, "開く(&O)...\tCtrl+O"},
        {ID_FILE_SAVE_SITE, "上書き保存(&S)\tCtrl+S"},
        {ID_FILE_SAVE_AS_SITE, "名前を付けて保存(&A)..."},
        {ID_SAVE_OLD_V1, "Version1 形式"},
        {ID_SAVE_OLD_V2, "Version2 形式"},
        {ID_SAVE_OLD_V3, "Version3 形式"},
        {ID_SAVE_OLD_V4, "Version4 形式"},
        {ID_SAVE_OLD_V5, "Version5 形式"},
        {ID_SAVE_OLD_V6, "Version6 形式"},
        {ID_CAD_IMPORT, "読み込み"},
        {ID_CAD_EXPORT, "保存"},
        {ID_READ_COMMON_TERRAIN, "読み込み"},
        {ID_SAVE_COMMON_TERRAIN, "保存"},
        {ID_DOS_IMPORT, "DVK(MS-DOS版)ﾌｧｲﾙの読込み"},
        {ID_DOS_EXPORT, "DVK(MS-DOS版)ﾌｧｲﾙの書込み"},
        {ID_PRINT_SPECIFIED_SLIP, "指定すべり(&P)...\tCtrl+P"},
        {ID_APP_EXIT, "アプリケーションの終了(&X)"},
        {ID_VIEW_TOOLBAR, "ツールバー(&T)"},
        {ID_VIEW_STATUS_BAR, "ステータスバー(&S)"},
        {ID_VIEW_CUSTOMIZE, "ツールバーの編集\tCtrl+T"},
        {ID_BAR_STYLE, "ｽﾀｲﾙ(&S)...\tCtrl+M"},
        {ID_VIEW_SLICE, "スライス図(&S)"},
        {ID_SLICE_INFO, "スライス情報(&I)..."},
        {ID_SHOW_STRATUM_NAME, "地層名表示"},
        {ID_VIEW_ZOOM_IN, "拡大"},
        {ID_VIEW_ZOOM_OUT, "縮小"},
        {ID_MOUSE_INPUT, "マウス入力開始"},
        {ID_NEW_TOPOGRAPH, "新規作成－地形"},
        {ID_NEW_STRATUM_LINE, "新規作成－地層線"},
        {ID_NEW_WATER_LEVEL, "新規作成－水位"},
        {ID_NEW_SLIDE_FACE, "新規作成－すべり面"},
        {ID_NEW_OVERLOAD, "新規作成－荷重"},
        {ID_INPUT_BORING, "ボーリング入力"},
        {ID_STRATUM_RECOGNIZE, "地層の認識"},
        {ID_UNDO_RECOGNIZE, "地層の認識を戻す"},
        {ID_EDIT_POLYGON, "地層の座標編集"},
        {ID_NEW_CENTER_RANGE, "新規－中心範囲の設定..."},
        {ID_NEW_PASS_LINE, "新規－通過線"},
        {ID_NEW_NOT_LINE, "新規－不通過線"},
        {ID_EDIT_NOTPASS_STRATUM, "円弧不通過層の編集..."},
        {ID_CALC_SPECIFIED_SLIP, "指定すべり計算"},
        {ID_CALC_REPEAT_ARC, "繰り返し円弧計算"},
        {ID_CALC_REPEAT_CFAI, "繰り返し円弧によるCφ逆算"},
        {ID_CALC_REPEAT_TANSUI, "湛水斜面計算（繰り返し円弧）"},
        {ID_CALC_WEAKSOIL, "軟弱地盤における盛土亀裂"},
        {ID_AUTO_HAIDO, "排土工計算"},
        {ID_AUTO_OSAE, "押さえ盛土工計算"},
        {ID_AUTO_ROAD, "道路切盛土工計算"},
        {ID_AUTO_WATER, "地下水位計算"},
        {ID_AUTO_WATER_LINK, "地下水位計算（TORVEN連動）"},
        {ID_AUTO_HANEAGE, "はね上げ計算"},
        {ID_AUTO_TANSUI, "湛水斜面計算(指定すべり）"},
        {ID_PILE_RANGE_RESIST, "有効抵抗力による杭範囲特定"},
        {ID_PILE_RANGE_HANEAGE, "杭はね上げ、杭下方すべりによる杭範囲特定"},
        {ID_CHECK_KIRIDO, "切土施工中の安定度照査"},
        {ID_CHECK_MORIDO, "盛土施工中の安定度照査"},
        {ID_ANCHOR_ORDER, "打設順序による照査"},
        {ID_ANCHOR_REVERSE, "逆巻き施工による照査"},
        {ID_ANCHOR_OPTION, "アンカー照査 (オプション)"},
        {ID_MORIDO_CHECKLIST, "盛土工検討チェックリスト"},
        {ID_CALC_NEWMARK, "ニューマーク法計算"},
        {ID_CALC_TAKUCHI, "宅地防災マニュアル"},
        {ID_SEEPAGE_OPTION, "浸透流解析（オプション）"},
        {ID_SIMPLE_SEEPAGE_OPTION, "浸透流の簡易設定法(オプション)"},
        {ID_DEFORMATION_OPTION, "変形解析（オプション）"},
        {ID_SITE_SETTINGS, "現場の設定(&F)..."},
        {ID_GRID_SETTINGS, "グリッドの設定(&D)"},
        {ID_UNIT_SETTINGS, "単位系と精度(&U)..."},
        {ID_SLIDE_STRETCH, "すべり面の延長方法(&S)..."},
        {ID_STRATUM_SETTINGS, "地層の設定(&S)..."},
        {ID_SOIL_CONSTANTS, "土質定数の設定(&N)..."},
        {ID_SLICE_WIDTH, "スライス幅(&W)..."},
        {ID_SPECIFIED_STRENGTH, "指定強度(&R)..."},
        {ID_CALC_CONDITIONS, "計算条件(&C)..."},
        {ID_PASSLINE_COLORS, "通過線･不通過線の色設定"},
        {ID_ANCHOR_LINK, "PELTRO リンク設定"},
        {ID_HAN_SUNPOU, "標準枠断面"},
        {ID_HAN_JUURYO_FRAME, "のり枠の単位体積重量"},
        {ID_HAN_JUURYO_FILL, "中詰材の単位体積重量"},
        {ID_NEW_SITE_CONDITIONS, "現場新規作成時の計算条件"},
        {ID_CHANGE_CASE_ENTRY, "ケース登録変更..."},
        {ID_REORDER_CASES, "ケース順番の入れ替え"},
        {ID_DELETE_CASE, "ケース削除"},
        {ID_SCREEN_PRINT, "画面印刷..."},
        {ID_IMAGE_WINDOW, "イメージ ウィンドウ"},
        {ID_VIEW_WORKSPACE, "ケース構成要素ウィンドウ(&W)\tCtrl+W"},
        {ID_VIEW_INPUTBAR, "入力データウィンドウ(&I)\tCtrl+I"},
        {ID_INPUT_SLOPE, "勾配入力ダイアログ(&D)"},
        {ID_WORKBOOK_MODE, "ワークブックモード(&W)"},
        {ID_MANUAL_PDF, "取り扱い説明書(PDF)"},
        {ID_SUPPORT_PAGE, "サポートページ"},
        {ID_INFO_SERVICE_PAGE, "土木情報サービス"},
        {ID_HOME_PAGE, "ホームページ"},
        {ID_HELP, "ヘルプ"},
        {ID_HELP_INDEX, "トピックの検索"},
        {ID_UPDATE_CHECK, "アップデート確認"},
        {ID_NEWS_CHECK, "お知らせ確認"},
        {ID_APP_ABOUT, "バージョン情報"},
        {ID_PANE_INSERT, "挿入(&I)\tINS"},
        {ID_PANE_DELETE, "削除(&D)\tDEL"},
        {ID_PANE_CUT, "切り取り(&T)\tCtrl+X"},
        {ID_PANE_COPY, "コピー(&C)\tCtrl+C"},
        {ID_PANE_PASTE, "貼り付け(&P)\tCtrl+V"},
        {ID_PANE_CORRECT, "座標の修正"},
        {ID_TREE_DELETE, "削除"},
    };
    return captions;
}
// Prompts: status-bar text, then after "\n" the tool tip.
const std::map<UINT, const char*>& Prompts() {
    // A prompt without "\n" has a status text but no tip. ID_READ_COMMON_TERRAIN is such a case:
    // its status bar shows the long sentence, while its tool tip falls back to the caption "読み込み".
    static const std::map<UINT, const char*> prompts = {
        {ID_DOS_IMPORT, "DVK(MS-DOS版)ﾌｧｲﾙの読込みをおこないます\nDVK(MS-DOS版)ﾌｧｲﾙの読込み"},
        {ID_DOS_EXPORT, "DVK(MS-DOS版)ﾌｧｲﾙの書込みをおこないます\nDVK(MS-DOS版)ﾌｧｲﾙの書込み"},
        {ID_DEFORMATION_OPTION, "変形解析オプションを起動します\n変形解析"},
        {ID_MORIDO_CHECKLIST, "盛土工の必要項目検討チェックリスト\n盛土工検討チェックシート"},
        {ID_READ_COMMON_TERRAIN, "翠嶺共通地形データ（XML形式）を読み込みます"},
        {ID_SAVE_COMMON_TERRAIN, "翠嶺共通地形データ（XML形式）で保存します"},
        {ID_FILE_PRINT_PREVIEW, "ﾌﾙｽｸﾘｰﾝで表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
    };
    return prompts;
}

// Splits the prompt at the line breaks and returns the piece with the given index, 0 for the
// status text and 1 for the tip.
QString PromptPart(UINT id, int part) {
    auto it = Prompts().find(id);
    if (it == Prompts().end())
        return {};
    const QStringList parts = QString::fromUtf8(it->second).split(QLatin1Char('\n'));
    // QStringList::value returns an empty string for an index past the end, so asking for part 1
    // of a prompt without a line break is allowed; operator[] would not be.
    return parts.value(part);
}
} // namespace

QString CommandStatusText(UINT id) {
    return PromptPart(id, 0);
}

QString CommandCaption(UINT id) {
    auto it = Captions().find(id);
    return it == Captions().end() ? QString() : QString::fromUtf8(it->second);
}

QString CommandToolTip(UINT id) {
    // An empty tip counts as no tip, which covers both an id without a prompt and a prompt with
    // only a status text.
    if (QString tip = PromptPart(id, 1); !tip.isEmpty())
        return tip;
    QString text = CommandCaption(id);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    // The shortcut has to go first, since the test for the trailing dots looks at the end of the
    // text. Example: "ｽﾀｲﾙ(&S)...\tCtrl+M" becomes "ｽﾀｲﾙ(&S)..." here, then "ｽﾀｲﾙ..." and finally
    // "ｽﾀｲﾙ".
    if (tab >= 0)
        text.truncate(tab);
    const qsizetype amp = text.indexOf(QLatin1String("(&"));
    // Removes the access key only when exactly one character stands between "(&" and ")". In
    // "(&N)" the closing bracket is 3 places after the opening one, and the whole group is 4
    // characters long. Brackets that belong to the text, as in "アンカー照査 (オプション)", have no "&" after
    // them and stay.
    if (amp >= 0 && text.indexOf(QLatin1Char(')'), amp) == amp + 3)
        text.remove(amp, 4);
    // Catches an access key marked inside the text itself, without brackets.
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}
