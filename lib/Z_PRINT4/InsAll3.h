// CInsAll3: the print-form engine. One engine per print job composes pages from numbered blocks of
// form files (InsForm.h), filling their fields from the caller's field array, keeps the pages and
// draws them onto any QPainter (preview image, printer, PDF). The named picture frames of the page
// drawn last are handed to the program's figure painter.
//
// Units are twips (1/1440 inch) on A4 paper, y growing upwards as on a printer in twips: the top
// edge of the paper is y = 0 and page content lies at negative y. Margins are 720 twips on every
// side and one text line is 360 twips, so a portrait page holds 15 398 twips of blocks and a
// landscape page 10 466. The page height and the current position are negative; callers compare
// their absolute values (room left = |page height| - |current position|).
#pragma once

#include "InsForm.h"

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

// One element of a composed page: a placed text (fields already filled), rule, box or picture
// frame. m_strName is the text of a text element and the name of a picture frame; writers may
// rename frames of the page being composed.
struct CInsElement {
    int m_nKind = 0; // CInsKind
    QString m_strName;
    QRect m_rect;           // page coordinates, normalised (top() is the lower edge, y up)
    QLine m_line;           // rules
    bool m_bBorder = false; // picture frames
    CInsStyle m_style;
};

// A picture frame of the page drawn last: its name and its rectangle in the logical units of the
// painter after DrawPage (normalised; y up).
struct CInsFrame {
    QString m_strName;
    QRect m_rect;
};

class CInsAll3 {
public:
    static constexpr int kPortrait = 1;
    static constexpr int kLandscape = 2;
    static constexpr int kPaperShort = 11906; // A4, twips
    static constexpr int kPaperLong = 16838;
    static constexpr int kMargin = 720;
    static constexpr int kLine = 360; // one text line

    CInsAll3();
    virtual ~CInsAll3();
    CInsAll3(const CInsAll3&) = delete;
    CInsAll3& operator=(const CInsAll3&) = delete;

    // 1: the markup "{_x}" in texts draws x as a subscript; 0: texts are drawn literally.
    void SetSoejiFlag(int flag) { m_nSoejiFlag = flag; }
    // Nonzero: the page number is printed at the top left of every page. Read when drawing.
    void SetPrintPageNum(int option) { m_nPrintPageNum = option; }
    bool BeginPrinting();

    // Page setting for pages begun after it: a first value below 1000 selects landscape, any other
    // portrait; the second value is not used. A page break takes the setting current at the break.
    // The composing calls are virtual so that a test can record what a writer asks for.
    virtual void SetSpace(int a, int b);
    // Opens the document: the field array every later block reads, and the folder of the form files
    // (a trailing "/" or "\" is optional). A document that already holds pages goes on on a new page.
    void SetStart(QStringList* pFields, const QString& formFolder);
    // Places the blocks named by blockId ("3", or a comma list "0,1" placed in that order) of the
    // form file at the current position, each field showing the text the field array holds now.
    // mode 0 leaves the position where it was (the block lies under the next one and goes with it to
    // a new page when that one flows over); any other mode
    // moves it below the block. An empty blockId places nothing. A block that does not fit the room
    // left begins a new page. Unknown forms or blocks place nothing and are reported by GetErrors.
    virtual void SetPage(const QString& formFile, int mode, const QString& blockId);
    // Forced page break: the next block begins a new page.
    virtual void SetReturn();
    // Ends composition; calling it again changes nothing.
    void SetEnd();

    // Pages begun so far (the number of the page being composed); after SetEnd the total.
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // Lower limit of the page being composed (negative twips) and the current position on it.
    virtual int GetPageHeight() const;
    virtual int GetCurPos() const;
    // Orientation (kPortrait / kLandscape) a page was composed with; 0 for no such page.
    int GetPageOrientation(int page) const;
    // Elements of the page being composed (null before the first page), in placing order.
    QList<CInsElement>* GetPageElements();
    const QList<CInsElement>* GetPageElements(int page) const;
    // Renames the last picture frame of the page being composed whose name equals name; false when
    // none does.
    bool RenameLastFrame(const QString& name, const QString& newName);
    // Problems met while composing (missing form files or blocks, malformed forms), in order.
    const QStringList& GetErrors() const { return m_errors; }

    // Orientation of the paper DrawPage and GetPaperSize use (the preview writes it per page).
    void SetDrawOrientation(int orientation) { m_nDrawOrientation = orientation; }
    int GetDrawOrientation() const { return m_nDrawOrientation; }
    // Paper size in twips for the drawing orientation; cy is negative (y up).
    QSize GetPaperSize() const;
    // Draws the texts, rules and frame outlines of page (1-based; samePage is the same number) in
    // the painter's logical units, which must be twips with y up. Leaves the painter as it found it
    // and records the page's picture frames.
    void DrawPage(QPainter* dc, int page, int samePage);
    // Picture frames of the page drawn last, in form order; empty when it has none.
    const QList<CInsFrame>& GetFrames() const { return m_frames; }
    // Hands out the painter for the figures of the page drawn last, saving its state;
    // DeleteGraphDC restores it. DeleteGraphDC without GetGraphDC does nothing.
    QPainter* GetGraphDC(QPainter* memDC);
    void DeleteGraphDC();

    // Printer path: sets the layout's orientation to the one page was composed with.
    void SetDrawPaper(QPageLayout& deviceMode, int page) const;
    void OnPrintEnd();
    void EndPrinting();

    // Maps the painter of a paged device (printer, PDF) to twips with y up, the paper's top left
    // corner at the origin. The device's page margins must be zero.
    static void SetTwipsMapping(QPainter& painter);
    // Prints every page on a paged device: per page the orientation it was composed with, then
    // DrawPage, then `figures` (painter, page) in the same units, then the end of the page.
    // False when there is no page or the device cannot be painted.
    bool PrintPages(QPagedPaintDevice& device, const std::function<void(QPainter&, int)>& figures = {});
    // Writes every page as a PDF file (PrintPages on a PDF writer, then MendPdfText); false when
    // there is no page or the file cannot be written.
    bool WritePdf(const QString& path, const std::function<void(QPainter&, int)>& figures = {});
    // Qt's PDF writer maps each glyph back to the lowest code point that shares it, so ideographs
    // such as 水, 力 or 長 would be copied and searched as radicals (U+2F54, U+2F12, U+2ED1). This
    // rewrites those entries of the PDF's text maps to the ideographs, in place and at the same
    // length. Apply it to every PDF the engine painted (also through a QPrinter writing PDF).
    static void MendPdfText(QByteArray& pdf);
    static bool MendPdfText(const QString& path);
    // After a print on a printer: mends the file when the printer wrote a PDF file. True when
    // there was nothing to mend or the file was mended.
    static bool MendPrintedPdf(const QPrinter& printer);
    // The message of a print that did not come out; a PDF file is named.
    static QString PrintFailedText(const QPrinter& printer);

    // The form folder of the program: "PrnFiles" beside the program, else "zfm" beside its folder,
    // else the install location "../share/Kalvex7/PrnFiles"; the first that holds "CaseMemoT.zfm".
    // Empty when none does. The folder returned ends with "/".
    static QString FindFormFolder(const QString& programFolder);

private:
    struct Page {
        int m_nOrientation = kPortrait;
        QList<CInsElement> m_elements;
    };

    const CInsForm* Form(const QString& formFile);
    void PlaceBlock(const CInsBlock& block, int mode);
    void BeginPage(int orientation);
    static int Bottom(int orientation);
    void DrawText(QPainter& p, const CInsElement& e, bool clip) const;

    std::vector<Page> m_pages;
    std::map<QString, std::unique_ptr<CInsForm>> m_forms; // null: the file could not be used
    QStringList* m_pFields = nullptr;
    QString m_strFolder;
    QStringList m_errors;
    QList<CInsFrame> m_frames;
    QPainter* m_pGraphDC = nullptr;
    int m_nSoejiFlag = 0;
    int m_nPrintPageNum = 0;
    int m_nSpaceOrientation = kPortrait; // last SetSpace
    int m_nNextOrientation = kPortrait;  // orientation of the page a pending break begins
    int m_nDrawOrientation = kPortrait;
    int m_nCurPos = -kMargin;
    int m_nOverlayFrom = -1; // first element of the overlays waiting for their block
    bool m_bStarted = false;
    bool m_bEnded = false;
    bool m_bBreakPending = true; // the next block begins a new page
};
