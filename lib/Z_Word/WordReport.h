// What the Word report writers of a print job share: the connection to the .docx writer, the
// page line counter and heading numbers, the number texts of the fields (the same texts under
// every user locale), full-width numbers and the figure hand-over.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QSize>
#include <QtGui/QImage>

#include <climits>

class CWordOutputServer;

// A figure of a Word report, found from the id the writer asks for.
struct WordFigure {
    int row = 0;     // 1 to 25 in the order the ids are tested; 0 for an id no figure has
    QSize size;      // the size in pixels the writers ask for
    int number = -1; // the number an id carries (ponding case, graph index), -1 without one
};

// The texts every Word writer uses: numbers, user texts, full-width numbers and the figures' ids.
class CWordText {
public:
    // Number texts. digits counts the decimal point (digits - 1 decimals) unless isClass is set,
    // when it is a value class of the unit filter; at most 7 decimals. noValue for a missing value
    // (exactly -9.0e32 or +9.0e32).
    static QString FormatDouble(double v, int digits, bool isClass, const QString& noValue);
    // As FormatDouble, rounded down in magnitude (the sign is kept).
    static QString FormatDoubleDown(double v, int digits, bool isClass, const QString& noValue);
    // noneText for INT_MIN and for noneValue, else the decimal text.
    static QString FormatInt(int v, int noneValue, const QString& noneText);
    // tan(phi) of an angle in degrees, rounded as the tan(phi) class unless noRound; empty for a
    // missing angle.
    static QString FormatTanPhi(double phi, bool noRound);
    // A user text ready for the document: "&", "<", ">", "'" and '"' as entities.
    static QString EscapeXml(const QString& text);
    // Full-width digits of n ("１２" for 12); a minus sign counts as 0.
    static QString ToZenkakuNo(int n);
    // The template's picture name of a figure id: every "_TansuiDown" removed; an anchor-step id
    // "…DANMEN_ANCHOR_A%03d_P%03d" becomes "DANMEN_ANCHOR_" + the P number.
    static QString WordPictureName(const QString& id);

    // The figure of an id: ids are tested in a fixed order and the first match wins (the whole id
    // for most, a part of it for the numbered ones). landscape picks the landscape size of the
    // planned-line figures.
    static WordFigure FindWordFigure(const QString& id, bool landscape = false);
};

class CWordReportBase : public CWordText {
public:
    virtual ~CWordReportBase() = default;

    // Field "ＫＮ": "kN" with SI units, else "tf".
    void SetWordForceUnit();
    // Page break; the next line is the top of a page.
    void WordPageBreak();
    // A gap of n lines, none at the top of a page.
    void WordLineGap(int n);
    void ResetHeadings() { m_nChapter = m_nSection = m_nSubsection = 0, m_nWordLine = 0; }
    void ResetSection() { m_nSection = m_nSubsection = 0; }
    void ResetSubsection() { m_nSubsection = 0; }
    void NextChapter() { ++m_nChapter, m_nSection = m_nSubsection = 0; }
    void NextSection() { ++m_nSection, m_nSubsection = 0; }
    void NextSubsection() { ++m_nSubsection; }
    // Draws the figure at the size and hands it to the writer under its picture name.
    void WordPicture(const QString& id, const QSize& size);

    // Block names are "ＺＰ＿" + family + "＿" + part (full-width); fields keep their texts until set
    // again; numbers go through FormatDouble / FormatDoubleDown / FormatInt, user texts through
    // EscapeXml. The page line counter (m_nWordLine) counts the lines of the current page: a page
    // break sets it to 0, a case title to 2, a heading adds 1, every block the lines it takes; tables
    // break their page by the budget of their writer (mostly 41 lines).
    //
    // Field of the Word document (nothing outside a Word output).
    void SetWordField(const QString& name, const QString& text);
    // Appends a block and adds its height in lines to the page line counter.
    void WordBlock(const QString& name, int lines = 0);
    // Title block of a case or report ("ＺＰ＿ＣａｓｅＭｅｍｏＴ＿１", landscape "…Ｙ＿１"): headings
    // start again at 0 and the counter at 2.
    void WordCaseTitle(const QString& title, bool landscape);
    // Numbered heading: level 0 "1.", 1 "1.1", 2 "1.1.1"; any other level has no number and changes
    // no number. Adds one line, and a gap of one line when gapAfter.
    void WordHeading(const QString& title, int level, bool gapAfter);
    // The fixed headings of the repeated-arc search conditions and results, each with a gap.
    void WordEnkoJoukenHeading();
    void WordEnkoKekkaHeading();

protected:
    // The figure of an id, size in pixels; white for an id the job does not draw (a job draws
    // the rows of FindWordFigure and leaves the rest to this).
    virtual QImage DrawWordFigure(const QString& id, const QSize& size);

public:
    CWordOutputServer* m_pWordServer = nullptr; // only while a Word output runs
    int m_nWordLine = 0;                        // lines on the current page; 0 at the top
    int m_nChapter = 0;
    int m_nSection = 0;
    int m_nSubsection = 0;
    // Content blocks written so far (page breaks and gaps not counted): a writer sees whether a
    // chapter wrote anything.
    int m_nWordBlocks = 0;
    // The ticked chapters a writer could not write; a document that lacks one is not a success.
    QStringList m_aWordMissing;
};
