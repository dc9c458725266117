/*
 * Builds a dialog with two independent columns, one for the assumed and one for the planned safety
 * factor, each offering the same list of guidelines. One entry index ties everything together: it
 * is the combo box position, the row in the text tables and the value exchanged with CCase. The
 * constructor loads the stored indexes, and a change of selection refreshes the text and cover of
 * its own column. The choices go back to CCase only through OnOK.
 */
#include "SelectBunkenDlg.h"

#include "Case.h"
#include "DvkTypes.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace {

// The three tables run in parallel and their order is also the meaning of the index stored in
// CCase, so an entry has to be inserted or moved in all of them, and a changed order changes what
// a stored index cites. An initialiser left out would leave a null pointer at the end of the
// table.
const char* const kTitles[CSelectBunkenDlg::kEntryCount] = {
    "基準なし",
    "道路土工 －切土工・斜面安定工指針 (平成21年度版) －",
    "地すべり防止技術指針及び同解説",
    "土地改良事業計画設計基準　計画「農地地すべり防止対策」",
    "平成30年 災害手帳",
    "災害復旧事業における地すべり対策の手引き",
    "平成30年度 災害復旧工事の設計要領",
    "公共土木施設「災害復旧技術講習テキスト」(平成17年版)",
    "公共土木施設「災害復旧技術講習テキスト」(平成22年版)",
};

// Our own summaries of what each guideline says about the two safety factors (not quotations).
const char* const kAssumed[CSelectBunkenDlg::kEntryCount] = {
    "基準なし",
    "活動中の地すべりでは、移動の程度に応じて現状の安全率を 0.95～1.0 と仮定する。"
    "活動していない地すべりでは、岩盤・風化岩・崩積土・粘質土の地すべり形態に応じて定め、"
    "風化岩の地すべりでは 1.05～1.15 程度とする。",
    "現状の安全率は、現在の地すべりの運動状況に応じて 0.95～1.00 の範囲で仮定する。",
    "強度定数を逆算するときの初期安全率は 0.95～1.0 とする。",
    "現状の安全率は、継続して移動している場合 0.95、降雨に伴い断続的に移動している場合 0.98、"
    "移動が沈静化している場合 1.00 を目安とする。",
    "現状の安全率は、継続して移動している場合 0.95、降雨に伴い断続的に移動している場合 0.98、"
    "移動が沈静化している場合 1.00 を目安とする。",
    "現状の安全率は原則として 1.00 とする。降雨に伴う移動がある場合は 0.98 程度、"
    "継続して移動している場合は 0.95 程度とする。",
    "被災時の安全率は、移動速度に応じて 0.95～1.0 とする。",
    "被災時の安全率は、移動速度に応じて 0.95～1.0 とする。",
};

// Row 0 only keeps the indexes aligned: Explanation answers for index 0 before it reads a table.
const char* const kPlanned[CSelectBunkenDlg::kEntryCount] = {
    "基準なし",
    "計画安全率は通常 1.2 とし、地すべりによって生じる被害の程度に応じて 1.05～1.2 の範囲で定める。",
    "計画安全率は 1.10～1.20 とする。応急対策で現状の安全を確保する場合も同様とする。",
    "計画安全率は保全対象によって定める。人家・道路・鉄道・河川・公共施設は 1.20、"
    "農地は 1.10～1.15、山林は 1.10 とする。",
    "計画安全率は 1.10～1.20 とし、重要な道路・河川・人家に影響する場合は 1.20 とする。"
    "応急工事では 1.00～1.05 とする。",
    "計画安全率は 1.10～1.20 とし、重要な道路・河川・人家に影響する場合は 1.20 とする。"
    "応急工事では 1.00～1.05 とする。",
    "重要な道路・河川・人家に影響する場合は 1.20、その他は 1.10～1.20 程度とする。",
    "道路災害の計画安全率の目安：重要な箇所 1.20、主要地方道・県道 1.15、市町村道 1.12、応急工事 1.05。",
    "計画安全率は 1.10～1.20 とし、重要な箇所は 1.20、応急工事では 1.00～1.05 とする。",
};

// Also turns down -1, the index of a combo box without a selection.
bool Valid(int index) {
    return index >= 0 && index < CSelectBunkenDlg::kEntryCount;
}

} // namespace

QString CSelectBunkenDlg::Title(int index) {
    return Valid(index) ? QString::fromUtf8(kTitles[index]) : QString();
}

// Index 0 and every index outside the list give the same short text. Explanation(2, true) gives
// the source line with title 2, an empty line, then kPlanned[2].
QString CSelectBunkenDlg::Explanation(int index, bool planned) {
    if (index < 1 || index >= kEntryCount)
        return QStringLiteral("基準なし");
    // Both texts go into a single arg call, so a percent sign followed by a digit in a title could
    // not be taken for a place marker.
    return QStringLiteral("出典：%1（要旨）\n\n%2")
        .arg(Title(index), QString::fromUtf8(planned ? kPlanned[index] : kAssumed[index]));
}

// A plain card with the title: the program's own cover of each entry.
QPixmap CSelectBunkenDlg::Cover(int index) {
    if (!Valid(index))
        return {};
    QPixmap pixmap(150, 190);
    pixmap.fill(index == 0 ? QColor(240, 240, 240) : QColor(250, 248, 240));
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    // The outline runs from 4 to 4 + 141 = 145 across and 4 + 181 = 185 down, four pixels inside
    // the last column 149 and the last row 189.
    p.drawRect(QRect(4, 4, 141, 181));
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    // A size in pixels keeps the text in proportion to the fixed card whatever the screen
    // resolution.
    font.setPixelSize(index == 0 ? 18 : 13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    const QString text = index == 0 ? QStringLiteral("文献なし") : Title(index);
    // The text box leaves equal margins: 150 - (14 + 122) = 14 at the right and 190 - (16 + 158) =
    // 16 at the bottom.
    p.drawText(QRect(14, 16, 122, 158), Qt::AlignCenter | Qt::TextWordWrap, text);
    return pixmap;
}

CSelectBunkenDlg::CSelectBunkenDlg(QWidget* parent) : QDialog(parent) {
    // Object names are the numeric ids as text, here "319", so a widget can be found by its id.
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("安全率の考え方"));
    auto* grid = new QGridLayout(this);
    // Fills one grid column from top to bottom: caption, combo box, then the group with cover and
    // text. The widget pointers are passed by reference because the members are assigned here. The
    // widgets are created without a parent; adding them to the layouts gives them one, which then
    // deletes them.
    auto makeGroup = [&](const QString& caption, int comboId, int pictureId, int textId, QComboBox*& combo,
                         QLabel*& picture, QPlainTextEdit*& text, int column) {
        grid->addWidget(new QLabel(caption), 0, column);
        combo = new QComboBox;
        combo->setObjectName(QString::number(comboId));
        // Items are added in table order, so currentIndex is the entry index without any mapping.
        for (int i = 0; i < kEntryCount; ++i)
            combo->addItem(Title(i));
        grid->addWidget(combo, 1, column);
        auto* group = new QGroupBox(QStringLiteral("内容"));
        auto* layout = new QHBoxLayout(group);
        picture = new QLabel;
        picture->setObjectName(QString::number(pictureId));
        // The same size as the card Cover draws, so it is shown whole.
        picture->setFixedSize(150, 190);
        text = new QPlainTextEdit;
        text->setObjectName(QString::number(textId));
        text->setReadOnly(true);
        layout->addWidget(picture);
        layout->addWidget(text);
        grid->addWidget(group, 2, column);
    };
    makeGroup(QStringLiteral("仮定安全率の文献"), IDC_FS_COMBO, IDC_FS_PICTURE, IDC_FS_TEXT, m_pFs,
              m_pFsPicture, m_pFsText, 0);
    makeGroup(QStringLiteral("計画安全率の文献"), IDC_PFS_COMBO, IDC_PFS_PICTURE, IDC_PFS_TEXT, m_pPFs,
              m_pPFsPicture, m_pPFsText, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(buttons, 3, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(IDCANCEL); });

    // A stored value outside the list selects nothing.
    const int fs = CCase::GetBunkenFs();
    const int pfs = CCase::GetBunkenPFs();
    // Filling a combo box has already selected its first item, so -1 must be set explicitly to
    // show that nothing is chosen.
    m_pFs->setCurrentIndex(Valid(fs) ? fs : -1);
    m_pPFs->setCurrentIndex(Valid(pfs) ? pfs : -1);
    // The change signals are connected only further down, so the first display is made by hand and
    // the start values do not trigger a second one.
    Show(m_pFs, m_pFsPicture, m_pFsText, false);
    Show(m_pPFs, m_pPFsPicture, m_pPFsText, true);
    connect(m_pFs, &QComboBox::currentIndexChanged, this,
            [this] { Show(m_pFs, m_pFsPicture, m_pFsText, false); });
    connect(m_pPFs, &QComboBox::currentIndexChanged, this,
            [this] { Show(m_pPFs, m_pPFsPicture, m_pPFsText, true); });
}

// Without a selection the text becomes the one for no guideline and the picture is left as it is.
void CSelectBunkenDlg::Show(QComboBox* combo, QLabel* picture, QPlainTextEdit* text, bool planned) {
    const int index = combo->currentIndex();
    text->setPlainText(Explanation(index, planned));
    if (Valid(index))
        picture->setPixmap(Cover(index));
}

// A combo box without a selection keeps the stored choice: no entry -1 reaches the reports.
void CSelectBunkenDlg::OnOK() {
    if (Valid(m_pFs->currentIndex()))
        CCase::SetBunkenFs(m_pFs->currentIndex());
    if (Valid(m_pPFs->currentIndex()))
        CCase::SetBunkenPFs(m_pPFs->currentIndex());
    done(IDOK);
}
