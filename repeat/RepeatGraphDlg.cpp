/*
 * Draws repeated-arc results as a bubble graph in which four chosen keys give x, y, size and
 * colour, and lets the user pick those keys or store them as named styles. CDlgRepeateGraph1 hands
 * the results and the key object to CGraphFs, which works out axes and points afresh at each
 * paint. The setting dialog edits the same key object, so a repaint is enough to show a change.
 * The styles live in one global list, and the preset box must keep the same order because its
 * index is used as the style index.
 */
#include "RepeatGraphDlg.h"

#include "CalcDialogs.h"

#include <RepMesh.h>
#include <RepeateKey.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

CRepGraphstyleList g_repGraphstyleList;

int CRepGraphstyleList::Add(int x, int y, int size, int color, const QString& name) {
    CRepGraphstyle s;
    s.keys[0] = x, s.keys[1] = y, s.keys[2] = size, s.keys[3] = color;
    s.name = name;
    m_styles.push_back(s);
    // The new style is always last, so its index is the size less one; OnAdd makes it the current
    // one.
    return GetSize() - 1;
}

void CRepGraphstyleList::Remove(int i) {
    if (i < 0 || i >= GetSize())
        return;
    m_styles.erase(m_styles.begin() + i);
    // Keeps the current index inside the shortened list: with three styles and the last one
    // current, removing it moves 2 to 1. An emptied list gives -1, which a combo box takes as no
    // selection.
    m_nCurrent = std::min(m_nCurrent, GetSize() - 1);
}

namespace {
// The order x, y, size, colour is shared with the style's keys, the setting dialog's lists and
// OnOK; axis must be 0 to 3.
int GraphKey(const CRepeateKey& key, int axis) {
    const int keys[4] = {key.m_nGraphX, key.m_nGraphY, key.m_nGraphSize, key.m_nGraphColor};
    return keys[axis];
}
} // namespace

double CGraphFs::GetAxisValue(int axis, int i) const {
    if (!m_pResults || !m_pKey || i < 0 || i >= static_cast<int>(m_pResults->size()))
        return DVK_NODATA;
    int k = GraphKey(*m_pKey, axis);
    // With quake setting 2, keys 4 and 5 are read as 7 and 8. The shift is made only on reading,
    // so the stored key stays one that the setting dialog can find in its lists.
    if (m_pKey->GetQuake() == 2 && (k == 4 || k == 5))
        k += 3;
    // The "-" entry is stored as -1 and gives 0 for every point: as an axis it lines the points up
    // at zero, and as the size it gives the smallest circle.
    if (k < 0)
        return 0.0;
    return (*m_pResults)[static_cast<size_t>(i)]->GetKeyValue(k);
}

repgraph::CGraphScale CGraphFs::ComputeRanges(const QRect& client) const {
    std::vector<double> xs, ys;
    const int n = m_pResults ? static_cast<int>(m_pResults->size()) : 0;
    for (int i = 0; i < n; ++i) {
        xs.push_back(GetAxisValue(0, i));
        ys.push_back(GetAxisValue(1, i));
    }
    repgraph::CGraphScale scale;
    scale.Set(client, repgraph::MakeAxis(xs), repgraph::MakeAxis(ys));
    return scale;
}

QString CGraphFs::AxisTitle(int key) {
    QString t = CRepMeshPoint::GetKeyName(key);
    if (key == 5 || key == 8)
        t += QStringLiteral("（kN）");
    else if (key == 6 || key == 17)
        t += QStringLiteral("（m）");
    return t;
}

void CGraphFs::Paint(QPainter& dc, const QRect& client) const {
    const repgraph::CGraphScale s = ComputeRanges(client);
    QFont font(QStringLiteral("monospace"));
    font.setPixelSize(10);
    dc.setFont(font);
    dc.setPen(QColor(0xB4, 0xB4, 0xB4));
    QPoint a, b;
    // The half step of slack keeps the last grid line when repeated addition overshoots a little.
    // For 0 to 1 in steps of 0.2 the limit is 1.1, so a sum just above 1.0 is still drawn.
    for (double v = s.X().min; v < s.X().max + s.X().step / 2; v += s.X().step) {
        s.ToPixel(v, s.Y().min, &a);
        s.ToPixel(v, s.Y().max, &b);
        dc.drawLine(a, b);
        dc.save();
        dc.translate(a.x() + 5, a.y() + 1);
        // After the turn, the text's x direction runs up the screen. The rectangle from -60 to 0
        // thus lies below the axis, and right alignment ends the label next to it. Without the
        // restore below, the next grid line would be drawn turned as well.
        dc.rotate(-90);
        dc.drawText(QRect(-60, -12, 60, 12), Qt::AlignRight | Qt::AlignBottom, QString::asprintf("%.1lf", v));
        dc.restore();
    }
    for (double v = s.Y().min; v < s.Y().max + s.Y().step / 2; v += s.Y().step) {
        s.ToPixel(s.X().min, v, &a);
        s.ToPixel(s.X().max, v, &b);
        dc.drawLine(a, b);
        dc.drawText(QRect(a.x() - 60, a.y() - 6, 58, 12), Qt::AlignRight | Qt::AlignVCenter,
                    QString::asprintf("%.1lf", v));
    }
    dc.setPen(Qt::black);
    QPoint c[4];
    s.ToPixel(s.X().min, s.Y().min, &c[0]);
    s.ToPixel(s.X().max, s.Y().min, &c[1]);
    s.ToPixel(s.X().max, s.Y().max, &c[2]);
    s.ToPixel(s.X().min, s.Y().max, &c[3]);
    // paintEvent passes a painter with the default empty brush, so the frame stays hollow and the
    // grid remains visible. Setting a brush before this line would fill it.
    dc.drawPolygon(c, 4);
    if (m_pKey) {
        dc.drawText(QRect(client.left(), client.bottom() - 16, client.width(), 14),
                    Qt::AlignHCenter | Qt::AlignBottom, AxisTitle(m_pKey->m_nGraphX));
        dc.save();
        dc.translate(client.left() + 2, client.center().y());
        dc.rotate(-90);
        dc.drawText(QRect(-client.height() / 2, 0, client.height(), 14), Qt::AlignCenter,
                    AxisTitle(m_pKey->m_nGraphY));
        dc.restore();
    }
    const int n = m_pResults ? static_cast<int>(m_pResults->size()) : 0;
    for (int i = 0; i < n; ++i) {
        QPoint p;
        // A result lacking either coordinate is left out, while a missing size or colour value
        // does not remove the point.
        if (!s.ToPixel(GetAxisValue(0, i), GetAxisValue(1, i), &p))
            continue;
        const double size = GetAxisValue(2, i);
        // The radius is 2 percent of the value, held between 2 and 200 pixels: 5000 gives 100, 50
        // gives 1 and is raised to 2, and 20000 gives 400 and is cut to 200.
        const int r = IsValidValue(size) ? std::clamp(static_cast<int>(size * 0.02), 2, 200) : 2;
        const uint32_t bgr = m_pKey ? m_pKey->GetColor(GetAxisValue(3, i)) : 0;
        // The colour carries red in its lowest byte and blue in the third, so 0x0000FF is pure
        // red. The bytes are taken apart because QColor expects red, green, blue.
        dc.setBrush(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
        dc.drawEllipse(p, r, r);
    }
}

void CGraphFs::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    dc.fillRect(rect(), Qt::white);
    Paint(dc, rect());
}

// ---- setting dialog

const int CDlgRpeatGraphSetting::kEntryKeys[6] = {4, 5, 6, 17, 18, -1};

CDlgRpeatGraphSetting::CDlgRpeatGraphSetting(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("グラフの設定"));
    auto* grid = new QGridLayout(this);
    m_pPresets = new QComboBox(this);
    grid->addWidget(m_pPresets, 0, 0, 1, 2);
    auto* add = new QPushButton(QStringLiteral("追加"), this);
    auto* del = new QPushButton(QStringLiteral("削除"), this);
    grid->addWidget(add, 0, 2);
    grid->addWidget(del, 0, 3);
    const char* labels[4] = {"X軸", "Y軸", "サイズ", "色"};
    for (int a = 0; a < 4; ++a) {
        grid->addWidget(new QLabel(QString::fromUtf8(labels[a]), this), a + 1, 0);
        m_pLists[a] = new QComboBox(this);
        // Each entry carries its key as item data. Keys are looked up and read back through that
        // data, so the entries can be reordered without changing what stored keys mean.
        for (int k : kEntryKeys)
            m_pLists[a]->addItem(k < 0 ? QStringLiteral("-") : CRepMeshPoint::GetKeyName(k), k);
        grid->addWidget(m_pLists[a], a + 1, 1, 1, 3);
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(box, 5, 0, 1, 4);
    // Only OK writes to the key object. Adding, deleting or choosing a style acts on the global
    // list at once, and Cancel does not take it back.
    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(this, QStringLiteral("グラフ設定登録"), QString(),
                                                   QLineEdit::Normal, QString(), &ok);
        if (ok)
            OnAdd(name);
    });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    // The activated signal comes from the user's choice, not from setCurrentIndex. Filling the box
    // in SetRepeatKey therefore does not load a style over the keys just shown.
    connect(m_pPresets, &QComboBox::activated, this, [this](int i) { OnStyleSelChange(i); });
}

// The key must not be null, and it must outlive the dialog because OnOK writes through the kept
// pointer.
void CDlgRpeatGraphSetting::SetRepeatKey(CRepeateKey* key) {
    m_pKey = key;
    // A key that is not among the entries makes findData return -1, which leaves the list without
    // a selection; OnOK would then store -1.
    for (int a = 0; a < 4; ++a)
        m_pLists[a]->setCurrentIndex(m_pLists[a]->findData(GraphKey(*key, a)));
    m_pPresets->clear();
    for (int i = 0; i < g_repGraphstyleList.GetSize(); ++i)
        m_pPresets->addItem(g_repGraphstyleList.Get(i).name);
    m_pPresets->setCurrentIndex(g_repGraphstyleList.m_nCurrent);
}

void CDlgRpeatGraphSetting::OnAdd(const QString& name) {
    if (name.trimmed().isEmpty())
        return;
    // The style takes what the lists show now, which may differ from the keys in the key object
    // until OK is pressed.
    int k[4];
    for (int a = 0; a < 4; ++a)
        k[a] = m_pLists[a]->currentIndex() >= 0 ? m_pLists[a]->currentData().toInt() : -1;
    g_repGraphstyleList.m_nCurrent = g_repGraphstyleList.Add(k[0], k[1], k[2], k[3], name);
    m_pPresets->addItem(name);
    m_pPresets->setCurrentIndex(g_repGraphstyleList.m_nCurrent);
}

void CDlgRpeatGraphSetting::OnDelete() {
    const int i = m_pPresets->currentIndex();
    if (i < 0)
        return;
    // Style and box entry go together under the same index, so the two stay in step; the selection
    // then follows the index that Remove has adjusted.
    g_repGraphstyleList.Remove(i);
    m_pPresets->removeItem(i);
    m_pPresets->setCurrentIndex(g_repGraphstyleList.m_nCurrent);
}

void CDlgRpeatGraphSetting::OnStyleSelChange(int index) {
    if (index < 0 || index >= g_repGraphstyleList.GetSize())
        return;
    g_repGraphstyleList.m_nCurrent = index;
    for (int a = 0; a < 4; ++a)
        m_pLists[a]->setCurrentIndex(m_pLists[a]->findData(g_repGraphstyleList.Get(index).keys[a]));
}

void CDlgRpeatGraphSetting::OnOK() {
    if (m_pKey) {
        // Pointers to the four members, in the order of the lists, let one loop write them all.
        int* keys[4] = {&m_pKey->m_nGraphX, &m_pKey->m_nGraphY, &m_pKey->m_nGraphSize,
                        &m_pKey->m_nGraphColor};
        for (int a = 0; a < 4; ++a)
            *keys[a] = m_pLists[a]->currentIndex() >= 0 ? m_pLists[a]->currentData().toInt() : -1;
        m_pKey->m_nPreset = g_repGraphstyleList.m_nCurrent;
    }
    accept();
}

// ---- graph dialog

CDlgRepeateGraph1::CDlgRepeateGraph1(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("繰り返し円弧グラフ"));
    auto* v = new QVBoxLayout(this);
    m_pGraph = new CGraphFs(this);
    m_pGraph->setMinimumSize(480, 360);
    v->addWidget(m_pGraph, 1);
    auto* row = new QHBoxLayout;
    auto* setting = new QPushButton(QStringLiteral("ｸﾞﾗﾌ設定"), this);
    auto* copy = new QPushButton(QStringLiteral("画像ﾃﾞｰﾀとしてｺﾋﾟｰ"), this);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    row->addWidget(setting);
    row->addWidget(copy);
    row->addStretch(1);
    row->addWidget(box);
    v->addLayout(row);
    connect(setting, &QPushButton::clicked, this, [this] { OnGraphSetting(); });
    connect(copy, &QPushButton::clicked, this, [this] { OnCopyImage(); });
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDlgRepeateGraph1::SetData(const std::vector<CRepMeshPoint*>* results, CRepeateKey* key) {
    m_pKey = key;
    // Dialog and graph share the caller's pointers, so results and key must stay alive while the
    // dialog is in use.
    m_pGraph->SetData(results, key);
}

void CDlgRepeateGraph1::OnGraphSetting() {
    if (!m_pKey)
        return;
    CDlgRpeatGraphSetting dlg(this);
    dlg.SetRepeatKey(m_pKey);
    RunCalcModal(&dlg);
    // Repaints after Cancel too, which merely draws the unchanged keys again.
    m_pGraph->update();
}

void CDlgRepeateGraph1::OnCopyImage() {
    // grab renders the widget through paintEvent, so the copied picture has the graph's present
    // size and white background.
    QGuiApplication::clipboard()->setPixmap(m_pGraph->grab());
}
