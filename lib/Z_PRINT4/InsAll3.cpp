/*
 * Composes form blocks into pages of elements and then draws those pages to a painter, a printer
 * or a PDF. Positions are in twips, 1440 to the inch, with y upward from the top paper edge, so
 * places on the page have negative y and the current position falls as blocks are added. SetStart
 * opens a document, SetPage copies blocks and current field texts into the last page, and
 * SetReturn or SetEnd breaks or closes it. A break is only noted; the page comes into being with
 * the next block. Drawing reads the finished elements alone, so forms and fields may change or go
 * once blocks are placed.
 */
#include "InsAll3.h"

#include <AtomicFile.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QBuffer>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrinter>
#include <QtGui/QRawFont>
#include <QtGui/QPageLayout>
#include <QtGui/QPagedPaintDevice>
#include <QtGui/QPainter>

#include <algorithm>

namespace {

// RadicalIdeographs also takes the glyphs for its supplement radicals from this face, so another
// font here changes that table too.
const QString kGothic = QStringLiteral("Noto Sans CJK JP");
const QString kMincho = QStringLiteral("Noto Serif CJK JP");
constexpr double kSubScale = 0.7; // subscript size relative to its text
constexpr double kSubDrop = 0.25; // subscript baseline drop, in text sizes

// A run views into the string it was split from, so that string must outlive the runs and stay
// unchanged.
struct Run {
    QStringView text;
    bool sub;
};

// Splits "γ{_w} = " into "γ", subscript "w", " = ". Without markup, or with an unclosed "{_",
// the text is one literal run.
std::vector<Run> SplitRuns(const QString& text, bool markup) {
    std::vector<Run> runs;
    const QStringView all(text);
    qsizetype from = 0;
    while (markup) {
        const qsizetype open = all.indexOf(u"{_", from);
        const qsizetype close = open < 0 ? -1 : all.indexOf(u'}', open + 2);
        // A missing "{_" also gives -1 here, so one test ends the loop both for no markup and for
        // an unclosed one.
        if (close < 0)
            break;
        if (open > from)
            runs.push_back({all.mid(from, open - from), false});
        runs.push_back({all.mid(open + 2, close - open - 2), true});
        from = close + 1;
    }
    // Takes the tail after the last subscript, or the whole text when nothing was split off; an
    // empty text gives no runs.
    if (from < all.size())
        runs.push_back({all.mid(from), false});
    return runs;
}

QFont MakeFont(const CInsStyle& style, bool sub) {
    QFont font(style.m_bMincho ? kMincho : kGothic);
    // Pixel sizes are logical units, so the font scales with the painter: points × 20 = twips.
    font.setPixelSize(std::max(1, qRound(style.m_fSize * 20.0 * (sub ? kSubScale : 1.0))));
    font.setBold(style.m_bBold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Glyphs straight from the character map: shaped alternates have no way back to their
    // characters in a PDF, so copying or searching its text would lose them.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

// Ends a folder in exactly one added '/', turning a single trailing backslash into it. An empty
// folder stays empty, so that Form then looks up the bare file name instead of one at the root.
QString Normalised(QString folder) {
    if (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

CInsAll3::CInsAll3() = default;

// Restores a painter still held from GetGraphDC, so that painter must still exist at this point.
CInsAll3::~CInsAll3() {
    DeleteGraphDC();
}

bool CInsAll3::BeginPrinting() {
    return true;
}

// Reaches a page begun by SetStart or SetReturn only when called before them, since they copy the
// value. A page begun because a block did not fit takes the value in force at that moment.
void CInsAll3::SetSpace(int a, int /*b*/) {
    m_nSpaceOrientation = a < 1000 ? kLandscape : kPortrait;
}

// The field list is kept by pointer and read at each SetPage, so it must live until the last block
// is placed. Pages already composed stay, and the new document continues behind them.
void CInsAll3::SetStart(QStringList* pFields, const QString& formFolder) {
    m_pFields = pFields;
    const QString folder = Normalised(formFolder);
    // Cached forms are keyed by file name without folder, so the cache would return forms of the
    // old folder if it were kept.
    if (folder != m_strFolder)
        m_forms.clear();
    m_strFolder = folder;
    m_bStarted = true;
    m_bEnded = false;
    m_bBreakPending = true;
    m_nNextOrientation = m_nSpaceOrientation;
}

// The block id may be a list such as "3, 5"; its blocks are placed in that order, all with the
// same mode. An unknown or non-numeric id is reported and skipped, and the rest are still placed.
void CInsAll3::SetPage(const QString& formFile, int mode, const QString& blockId) {
    if (!m_bStarted || m_bEnded) {
        m_errors.append(QStringLiteral("%1 %2 placed outside an open document").arg(formFile, blockId));
        return;
    }
    const auto ids = QStringView(blockId).split(u',');
    const CInsForm* form = nullptr;
    for (const auto& part : ids) {
        const auto idText = part.trimmed();
        if (idText.isEmpty())
            continue; // an empty block name places nothing
        // The form is fetched at the first non-empty id, so a call with only empty names neither
        // loads a file nor reports an error.
        if (!form && !(form = Form(formFile)))
            return;
        bool ok = false;
        const int id = idText.toInt(&ok);
        const CInsBlock* block = ok ? form->GetBlock(id) : nullptr;
        if (!block) {
            const QString message = QStringLiteral("%1: no block \"%2\"").arg(formFile, idText);
            // Reported once per form and id, as a block repeated for each row would otherwise fill
            // the list with the same message.
            if (!m_errors.contains(message))
                m_errors.append(message);
            continue;
        }
        PlaceBlock(*block, mode);
    }
}

// Loads a form on first use and keeps it. A failed load is kept as a null entry, so its error is
// recorded once and later calls return null without trying again. The returned pointer holds until
// the cache is cleared by SetStart with another folder or by EndPrinting.
const CInsForm* CInsAll3::Form(const QString& formFile) {
    auto it = m_forms.find(formFile);
    if (it == m_forms.end()) {
        auto form = std::make_unique<CInsForm>();
        QString error;
        if (!form->Load(m_strFolder + formFile, &error)) {
            m_errors.append(error);
            form.reset();
        }
        it = m_forms.emplace(formFile, std::move(form)).first;
    }
    return it->second.get();
}

// Copies a block's items to the current position, after starting a new page if one is due. Mode 0
// leaves the position where it is, so that the next block lies over this one; other modes move it
// down by the block's height.
void CInsAll3::PlaceBlock(const CInsBlock& block, int mode) {
    if (m_bBreakPending) {
        // The test below only counts when a page is already under way. With the bottom at -16000
        // and the position at -15000, a block 1000 high still fits, while one of 1200 would reach
        // -16200 and moves on. At the top of a page nothing moves, or an oversized block would
        // start a new page without gaining room.
        BeginPage(m_nNextOrientation);
    } else if (m_nCurPos != -kMargin && m_nCurPos - block.m_nHeight < Bottom(m_pages.back().m_nOrientation)) {
        // flows onto a new page; a block taller than a page stays whole. Overlays placed for this
        // block (mode 0 just before it) go along with it.
        QList<CInsElement> overlays;
        // Must come before BeginPage, which resets the overlay mark and makes another page the
        // last one.
        if (m_nOverlayFrom >= 0) {
            auto& previous = m_pages.back().m_elements;
            overlays = previous.mid(m_nOverlayFrom);
            previous.resize(m_nOverlayFrom);
        }
        // Carries the old position to the top margin, so overlays keep their place relative to the
        // block they belong to.
        const int shift = -kMargin - m_nCurPos;
        BeginPage(m_nSpaceOrientation);
        for (CInsElement& e : overlays) {
            e.m_rect.translate(0, shift);
            e.m_line.translate(0, shift);
            m_pages.back().m_elements.append(e);
        }
        if (!overlays.isEmpty())
            m_nOverlayFrom = 0;
    }
    auto& elements = m_pages.back().m_elements;
    // Only the first of several overlays sets the mark, and it does so before its items are added;
    // the whole stack then moves together.
    if (mode == 0 && m_nOverlayFrom < 0)
        m_nOverlayFrom = static_cast<int>(elements.size());
    const int top = m_nCurPos;
    for (const auto& item : block.m_items) {
        CInsElement e;
        e.m_nKind = item.m_nKind;
        e.m_style = item.m_style;
        e.m_bBorder = item.m_bBorder;
        if (item.m_nKind == INS_KIND_FIELD) {
            // The text is copied now: writers reuse the same field for the next row at once.
            if (m_pFields && item.m_nField >= 0 && item.m_nField < m_pFields->size())
                e.m_strName = m_pFields->at(item.m_nField);
        } else {
            e.m_strName = item.m_strText;
        }
        const QRect& r = item.m_rect;
        // Items measure y downward from the block's top, pages upward, so the rectangle's y is its
        // lower edge. With top -1000, an item at y 100 and 300 high gets y -1400 and reaches up to
        // -1100.
        e.m_rect = QRect(kMargin + r.x(), top - r.y() - r.height(), r.width(), r.height());
        if (item.m_nKind == INS_KIND_LINE)
            e.m_line = QLine(kMargin + item.m_line.x1(), top - item.m_line.y1(), kMargin + item.m_line.x2(),
                             top - item.m_line.y2());
        elements.append(std::move(e));
    }
    if (mode != 0) {
        m_nCurPos -= block.m_nHeight;
        m_nOverlayFrom = -1;
    }
}

// Starts at the top margin and drops any overlay mark, because the mark is an index into the
// previous page's elements.
void CInsAll3::BeginPage(int orientation) {
    m_pages.push_back(Page{orientation, {}});
    m_nOverlayFrom = -1;
    m_nCurPos = -kMargin;
    m_bBreakPending = false;
}

// Gives the lowest y a block may reach, as a negative number. The short paper side is the height
// in landscape.
int CInsAll3::Bottom(int orientation) {
    return -((orientation == kLandscape ? kPaperShort : kPaperLong) - kMargin);
}

// Only notes the break, so several calls in a row leave no blank page, and one after the last
// block adds none.
void CInsAll3::SetReturn() {
    if (!m_bStarted || m_bEnded)
        return;
    m_bBreakPending = true;
    m_nNextOrientation = m_nSpaceOrientation;
}

void CInsAll3::SetEnd() {
    m_bEnded = true;
}

// Returns the y of the bottom limit, not a length; GetCurPos minus this value is the room left.
// With a break pending, both answer for the page to come.
int CInsAll3::GetPageHeight() const {
    if (m_bBreakPending || m_pages.empty())
        return Bottom(m_nNextOrientation);
    return Bottom(m_pages.back().m_nOrientation);
}

int CInsAll3::GetCurPos() const {
    return m_bBreakPending ? -kMargin : m_nCurPos;
}

int CInsAll3::GetPageOrientation(int page) const {
    return page >= 1 && page <= GetPageCount() ? m_pages[page - 1].m_nOrientation : 0;
}

// Points at the page's own list, so edits show up in the drawing. While a break is pending this is
// still the page before it.
QList<CInsElement>* CInsAll3::GetPageElements() {
    return m_pages.empty() ? nullptr : &m_pages.back().m_elements;
}

const QList<CInsElement>* CInsAll3::GetPageElements(int page) const {
    return page >= 1 && page <= GetPageCount() ? &m_pages[page - 1].m_elements : nullptr;
}

// Searches backwards, so of several frames with the same name the one placed last is renamed. Only
// the last page is searched.
bool CInsAll3::RenameLastFrame(const QString& name, const QString& newName) {
    auto* elements = GetPageElements();
    if (!elements)
        return false;
    for (auto it = elements->rbegin(); it != elements->rend(); ++it) {
        if (it->m_nKind == INS_KIND_PICTURE && it->m_strName == name) {
            it->m_strName = newName;
            return true;
        }
    }
    return false;
}

// The height is negative to match the upward y axis. The orientation is that of the page being
// printed, which PrintPages sets before each DrawPage.
QSize CInsAll3::GetPaperSize() const {
    return m_nDrawOrientation == kLandscape ? QSize(kPaperLong, -kPaperShort)
                                            : QSize(kPaperShort, -kPaperLong);
}

// Expects the painter to be in the twips mapping already. The picture frames are not filled here
// but listed in m_frames, which holds those of the latest call only, so figures must be drawn
// before the next page.
void CInsAll3::DrawPage(QPainter* dc, int page, int /*samePage*/) {
    m_frames.clear();
    const auto* elements = GetPageElements(page);
    if (!dc || !elements)
        return;
    QPainter& p = *dc;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto& e : *elements) {
        switch (e.m_nKind) {
        case INS_KIND_TEXT:
        case INS_KIND_FIELD:
            // Fields are clipped to their box, while fixed texts may run beyond it.
            if (!e.m_strName.isEmpty())
                DrawText(p, e, e.m_nKind == INS_KIND_FIELD);
            break;
        case INS_KIND_LINE:
            p.setPen(QPen(Qt::black, e.m_style.m_nLineWidth, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(e.m_line);
            break;
        case INS_KIND_BOX:
            p.setPen(QPen(Qt::black, e.m_style.m_nLineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawRect(e.m_rect);
            break;
        case INS_KIND_PICTURE:
            if (e.m_bBorder) {
                p.setPen(
                    QPen(Qt::black, e.m_style.m_nLineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.drawRect(e.m_rect);
            }
            m_frames.append(CInsFrame{e.m_strName, e.m_rect});
            break;
        default:
            break;
        }
    }
    if (m_nPrintPageNum) {
        CInsElement number;
        number.m_strName = QString::number(page);
        number.m_style.m_fSize = 9.0f;
        number.m_rect = QRect(kMargin, -kMargin + 60, 3000, 300); // in the top margin, left
        DrawText(p, number, false);
    }
    p.restore();
}

// Measures all runs first, because centring and right alignment need the total width, then draws
// them one after another. Vertical placement follows the normal font alone, so a subscript does
// not shift its line.
void CInsAll3::DrawText(QPainter& p, const CInsElement& e, bool clip) const {
    const auto runs = SplitRuns(e.m_strName, m_nSoejiFlag == 1);
    const QFont normal = MakeFont(e.m_style, false);
    const QFontMetricsF fm(normal);
    QFont subFont;
    double width = 0.0;
    std::vector<double> advances;
    advances.reserve(runs.size());
    for (const auto& run : runs) {
        if (run.sub && subFont.pixelSize() <= 0)
            subFont = MakeFont(e.m_style, true);
        const double a = run.sub ? QFontMetricsF(subFont).horizontalAdvance(run.text.toString())
                                 : fm.horizontalAdvance(run.text.toString());
        advances.push_back(a);
        width += a;
    }
    const QRect& r = e.m_rect;
    const double w = r.width(), h = r.height();
    double x = 0.0;
    // A text wider than its box gets a negative start: at 1200 in a box of 1000, centring starts
    // at -100 and right alignment at -200.
    if (e.m_style.m_nAlign == CInsStyle::Center)
        x = (w - width) / 2.0;
    else if (e.m_style.m_nAlign == CInsStyle::Right)
        x = w - width;
    // Centres the span from ascent to descent. With height 300, ascent 160 and descent 40 the
    // baseline lies at 210, leaving 50 above and below.
    const double baseline = (h + fm.ascent() - fm.descent()) / 2.0;

    p.save();
    // Local system: the box's upper left corner at the origin, y down, so glyphs stand upright.
    p.translate(r.x(), r.y() + r.height());
    // Must follow the translation, which is given in page units and would be mirrored after the
    // flip.
    p.scale(1.0, -1.0);
    if (clip) {
        // Texts wider than their field are cut at it; the slack keeps the side bearings of a text
        // that just fits (PDF readers drop glyphs that the clip touches).
        const double slack = 0.5 * normal.pixelSize();
        // The clip reaches one box height above and below, so in effect it cuts at the sides and
        // spares subscripts and tall glyphs.
        p.setClipRect(QRectF(-slack, -h, w + 2.0 * slack, 3.0 * h), Qt::IntersectClip);
    }
    p.setPen(Qt::black);
    for (size_t i = 0; i < runs.size(); ++i) {
        p.setFont(runs[i].sub ? subFont : normal);
        const double y = runs[i].sub ? baseline + kSubDrop * normal.pixelSize() : baseline;
        p.drawText(QPointF(x, y), runs[i].text.toString());
        x += advances[i];
    }
    p.restore();
}

// Borrows the caller's painter and saves its state; DeleteGraphDC restores it. A painter still
// held is released first, which keeps saves and restores paired.
QPainter* CInsAll3::GetGraphDC(QPainter* memDC) {
    DeleteGraphDC();
    if (memDC) {
        memDC->save();
        m_pGraphDC = memDC;
    }
    return memDC;
}

void CInsAll3::DeleteGraphDC() {
    if (m_pGraphDC)
        m_pGraphDC->restore();
    // Cleared so that a repeated call does not restore a second time.
    m_pGraphDC = nullptr;
}

void CInsAll3::SetDrawPaper(QPageLayout& deviceMode, int page) const {
    deviceMode.setOrientation(GetPageOrientation(page) == kLandscape ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait);
}

void CInsAll3::OnPrintEnd() {
    DeleteGraphDC();
}

// The composed pages stay and can still be drawn, since their elements are copies. A later SetPage
// loads its form afresh, including one that failed before.
void CInsAll3::EndPrinting() {
    DeleteGraphDC();
    m_forms.clear();
}

// Makes one unit a twip and turns y upward: at 1200 dpi, y -1440 lands 1200 device pixels below
// the top. The reset discards any earlier transform instead of adding to it.
void CInsAll3::SetTwipsMapping(QPainter& painter) {
    const QPaintDevice* device = painter.device();
    painter.resetTransform();
    if (device)
        painter.scale(device->logicalDpiX() / 1440.0, -device->logicalDpiY() / 1440.0);
}

bool CInsAll3::PrintPages(QPagedPaintDevice& device, const std::function<void(QPainter&, int)>& figures) {
    if (m_pages.empty())
        return false;
    // No device margins, because the element positions already include kMargin.
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    SetDrawPaper(layout, 1);
    // Qt takes the layout for the page that starts next, so it is set before begin here and before
    // newPage in the loop.
    device.setPageLayout(layout);
    QPainter p;
    if (!p.begin(&device))
        return false;
    const int drawOrientation = m_nDrawOrientation;
    for (int page = 1; page <= GetPageCount(); ++page) {
        if (page > 1) {
            SetDrawPaper(layout, page);
            device.setPageLayout(layout);
            if (!device.newPage())
                return false;
        }
        p.save();
        SetTwipsMapping(p);
        m_nDrawOrientation = GetPageOrientation(page);
        DrawPage(&p, page, page);
        // The callback draws over the finished page in the same twips mapping, with the page's
        // frames already listed.
        if (figures)
            figures(p, page);
        // Must precede the restore below: if the callback left a painter borrowed through
        // GetGraphDC, its save lies on top of this page's save and has to be undone first.
        OnPrintEnd();
        p.restore();
    }
    m_nDrawOrientation = drawOrientation;
    return p.end();
}

bool CInsAll3::WritePdf(const QString& path, const std::function<void(QPainter&, int)>& figures) {
    // composed in memory and written in one step: a failed print leaves the old file
    QByteArray pdf;
    {
        // The inner scope ends the writer and the buffer before the bytes are changed.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Kalvex7"));
        if (!PrintPages(writer, figures))
            return false;
    }
    MendPdfText(pdf);
    return CAtomicFile::WriteAll(path, pdf);
}

namespace {

// Radicals (U+2E80–U+2FDF) to the ideographs drawn with the same glyph: the Kangxi radicals by
// their compatibility decomposition, the supplement by the glyphs of the Gothic face.
const QHash<char16_t, char16_t>& RadicalIdeographs() {
    // Built once, on first use, from the fonts installed then.
    static const QHash<char16_t, char16_t> map = [] {
        QHash<char16_t, char16_t> m;
        for (char16_t r = 0x2F00; r <= 0x2FD5; ++r) {
            // For example, U+2F00 normalises to U+4E00.
            const QString n = QString(QChar(r)).normalized(QString::NormalizationForm_KC);
            if (n.size() == 1 && n[0].unicode() != r)
                m.insert(r, n[0].unicode());
        }
        const QRawFont font = QRawFont::fromFont(QFont(kGothic));
        if (font.isValid()) {
            QString unified;
            for (char16_t c = 0x4E00; c <= 0x9FFF; ++c)
                unified.append(QChar(c));
            const auto glyphs = font.glyphIndexesForString(unified);
            QHash<quint32, char16_t> byGlyph;
            // Position i in the string is the character U+4E00 + i. Going backwards lets the
            // lowest code win where several characters share a glyph, as a later insert replaces
            // the earlier one.
            for (qsizetype i = glyphs.size() - 1; i >= 0; --i)
                if (glyphs[i])
                    byGlyph.insert(glyphs[i], static_cast<char16_t>(0x4E00 + i));
            for (char16_t r = 0x2E80; r <= 0x2EFF; ++r) {
                const auto g = font.glyphIndexesForString(QString(QChar(r)));
                if (g.size() == 1 && g[0] && byGlyph.contains(g[0]))
                    m.insert(r, byGlyph.value(g[0]));
            }
        }
        return m;
    }();
    return map;
}

// Rewrites the destination code "<XXXX>" at pos when it is a radical with an ideograph.
void MendCode(QByteArray& pdf, qsizetype pos) {
    bool ok = false;
    const auto code = static_cast<char16_t>(pdf.mid(pos + 1, 4).toUShort(&ok, 16));
    if (!ok)
        return;
    const auto it = RadicalIdeographs().constFind(code);
    // Four digits replace four digits, as in <2F00> to <4E00>, so the file keeps its length and
    // the byte offsets and stream lengths recorded in it stay right.
    if (it != RadicalIdeographs().constEnd())
        pdf.replace(pos + 1, 4, QByteArray::number(it.value(), 16).toUpper().rightJustified(4, '0'));
}

} // namespace

void CInsAll3::MendPdfText(QByteArray& pdf) {
    // Text maps: "n beginbfrange <lo> <hi> <dst> | <lo> <hi> [<dst> ...] ... endbfrange" and
    // "n beginbfchar <src> <dst> ... endbfchar"; only destinations change.
    for (const bool range : {true, false}) {
        const QByteArray begin = range ? "beginbfrange" : "beginbfchar";
        const QByteArray end = range ? "endbfrange" : "endbfchar";
        for (qsizetype from = pdf.indexOf(begin); from >= 0; from = pdf.indexOf(begin, from)) {
            const qsizetype stop = pdf.indexOf(end, from);
            if (stop < 0)
                break;
            // Counts the place within an entry. In "<0012> <0012> <2F00>" the places are 0, 1 and
            // 2, and only the last is a destination. Inside brackets every code is one and the
            // count stands still until "]" starts the next entry.
            int token = 0;
            bool inArray = false;
            for (qsizetype i = from + begin.size(); i < stop; ++i) {
                const char c = pdf.at(i);
                if (c == '[') {
                    inArray = true;
                } else if (c == ']') {
                    inArray = false;
                    token = 0;
                } else if (c == '<') {
                    const qsizetype close = pdf.indexOf('>', i);
                    if (close < 0 || close > stop)
                        break;
                    // Exactly four hex digits, one UTF-16 unit. Longer destinations, such as
                    // surrogate pairs or several characters, are left alone but still counted
                    // below.
                    if (close - i == 5) {
                        const bool destination = range ? (inArray || token == 2) : token == 1;
                        if (destination)
                            MendCode(pdf, i);
                    }
                    if (!inArray)
                        token = (token + 1) % (range ? 3 : 2);
                    i = close;
                }
            }
            // Continues behind this block, so each is handled once and the search moves forward.
            from = stop;
        }
    }
}

// Mends a file already on disk. False means it could not be read or written; a file with nothing
// to change counts as success and is not rewritten.
bool CInsAll3::MendPdfText(const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray pdf = in.readAll();
    in.close();
    const QByteArray before = pdf;
    MendPdfText(pdf);
    if (pdf == before)
        return true;
    return CAtomicFile::WriteAll(path, pdf);
}

QString CInsAll3::FindFormFolder(const QString& programFolder) {
    const QDir dir(programFolder);
    const QString candidates[] = {
        dir.filePath(QStringLiteral("PrnFiles")),
        dir.filePath(QStringLiteral("../zfm")),
        dir.filePath(QStringLiteral("../share/Kalvex7/PrnFiles")),
    };
    // The first folder holding a readable form file wins, so the order of the candidates matters.
    // The result ends in '/'; it is empty when none fits.
    for (const auto& folder : candidates) {
        const QFileInfo sentinel(QDir(folder).filePath(QStringLiteral("CaseMemoT.zfm")));
        if (sentinel.isFile() && sentinel.isReadable())
            return Normalised(QDir::cleanPath(sentinel.absolutePath()));
    }
    return QString();
}

// Call it after the painter has ended, when the file is complete. Output to a real printer, or
// without a file name, needs nothing and counts as success.
bool CInsAll3::MendPrintedPdf(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return true;
    return MendPdfText(printer.outputFileName());
}

// Names the file only when the output was a PDF with a file name; otherwise the general message is
// given.
QString CInsAll3::PrintFailedText(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return QStringLiteral("%1 に書き込めません。").arg(printer.outputFileName());
    return QStringLiteral("印刷できませんでした。");
}
