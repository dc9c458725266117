// CWordWriter: the base of the Word report writers. A writer writes one report, or the chapters of
// one, on a print job's Word connection. It is made on the job for the time of the writing: the Word
// state it works on (the connection, the page line counter, the heading numbers, the report mode, the
// ponding print case) and the case, document and works it reads are the job's, which the figure
// painter reads as well, so the chapters reach them under the job's own names. The conventions of
// the blocks and fields are those of CWordReportBase (lib/Z_Word/WordReport.h).
#pragma once

#include "PrnReport.h"

class CWordWriter : public CWordText {
public:
    explicit CWordWriter(CPrnReport& job);
    virtual ~CWordWriter() = default;
    CWordWriter(const CWordWriter&) = delete;
    CWordWriter& operator=(const CWordWriter&) = delete;

    CPrnReport& Job() const { return m_job; }

    // The text of a calculation method ("" for a combination that has none).
    static QString GetKeisanSikiName(int method, int waterVariant, int janbuVariant, int shinType);
    // The method text of the job's case.
    QString GetKeisanSikiName() const;

    // ---- the job's Word output ----
    void SetWordField(const QString& name, const QString& text) { m_job.SetWordField(name, text); }
    void WordBlock(const QString& name, int lines = 0) { m_job.WordBlock(name, lines); }
    void WordCaseTitle(const QString& title, bool landscape) { m_job.WordCaseTitle(title, landscape); }
    void WordHeading(const QString& title, int level, bool gapAfter) {
        m_job.WordHeading(title, level, gapAfter);
    }
    void WordEnkoJoukenHeading() { m_job.WordEnkoJoukenHeading(); }
    void WordEnkoKekkaHeading() { m_job.WordEnkoKekkaHeading(); }
    void WordPageBreak() { m_job.WordPageBreak(); }
    void WordLineGap(int n) { m_job.WordLineGap(n); }
    void WordPicture(const QString& id, const QSize& size) { m_job.WordPicture(id, size); }
    void SetWordForceUnit() { m_job.SetWordForceUnit(); }
    void ResetHeadings() { m_job.ResetHeadings(); }

    // ---- the job ----
    const CSite& Site() const { return m_job.Site(); }
    const QString& GetFormFolder() const { return m_job.GetFormFolder(); }
    CCase* GetCase() const { return m_job.GetCase(); }
    CDVKwinView* GetView() const { return m_job.GetView(); }
    CTaisakukou* GetWorks() const { return m_job.GetWorks(); }
    int GetPrintKind() const { return m_job.GetPrintKind(); }
    bool IsAnyPrintBefore(int set, int n) const { return m_job.IsAnyPrintBefore(set, n); }
    void SetTansuiCase(bool flag, double a, double b, double c, std::vector<CTansui*>* levels) {
        m_job.SetTansuiCase(flag, a, b, c, levels);
    }
    const CWordTansuiCase& GetTansuiCase() const { return m_job.GetTansuiCase(); }
    void SetCase(CCase* pCase) { m_job.SetCase(pCase); }
    void SetWorkCase(CCase* pCase) { m_job.SetWorkCase(pCase); }

protected:
    CPrnReport& m_job;

public:
    // The job's members under their own names.
    CWordOutputServer*& m_pWordServer;
    int& m_nWordLine;
    int& m_nWordBlocks;
    QStringList& m_aWordMissing;
    int& m_nWordMode;
    CNewmarkCommon*& m_pNewmark;
    CTansuiArc*& m_pWordTansuiArc;
    CCase*& m_pCase;
    CDVKwinDoc*& m_pDoc;
    CDVKwinView*& m_pView;
    CTaisakukou*& m_pTaisakukou;
    const int& m_nCalcKind;
    const int& m_nTansuiType;
    const int& m_nJanbuType;
    const int& m_nShinJanbuType;
    const int& m_nBunbo;
    CPrnPageInfoArray& m_pageInfo;
};
