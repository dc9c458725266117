// CPrnDVK: the base of every writer that composes report pages through the print-form engine.
// It binds a writer to the section view, the engine of the print job and the field array the
// engine reads, and supplies what every writer needs: fields, the standard blocks (page head, case
// memo, numbered headings, gaps, simple-report head, case summary of an automatic calculation),
// page breaks, the line count of the page and fixed-width number texts.
//
// Form files are named relative to the form folder handed to CInsAll3::SetStart (GetFormPath("")).
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

class CDVKwinView;
class CDVKwinDoc;
class CCase;
class CTaisakukou;
class CInsAll3;
class CPrnReport;
class CSite;

class CPrnDVK {
public:
    static constexpr int kFieldCount = 256;
    static constexpr double kNoData = -9.0e32; // the missing value; texts show blanks

    CPrnDVK();
    virtual ~CPrnDVK();
    CPrnDVK(const CPrnDVK&) = delete;
    CPrnDVK& operator=(const CPrnDVK&) = delete;

    // Binds the writer to the site it reports on, the view (its document and countermeasure works),
    // the engine of the job and the field array that engine reads (SetStart). The array gets 256
    // empty fields. The view may be null for a writer that needs no document.
    void Attach(const CSite& site, CDVKwinView* pView, CInsAll3* pEngine, QStringList* pFields);
    // Binds the writer to a print job: the job's site, view, engine, field array and form folder.
    void Attach(CPrnReport& job);
    CInsAll3* GetEngine() const { return m_pEngine; }
    QStringList* GetFields() const { return m_pFields; }
    // The site the writer reports on, given by Attach or, for a writer that only computes, by
    // SetSite. A writer is never used without one.
    void SetSite(const CSite& site) { m_pSite = &site; }
    const CSite& Site() const;

    // A writer that keeps values of the case (the stability report) takes them here as well.
    virtual void SetCase(CCase* pCase) { m_pCase = pCase; }
    void SetPrintCaseName(int on) { m_nPrintCaseName = on; }
    int GetQuake() const { return m_nQuake; }
    void SetQuake(int quake) { m_nQuake = quake; }
    // Takes the unit system now in force: "kN" in SI units, "tf" in gravitational units.
    void SetUnit();
    void SetItem(int index, const QString& text);
    void SetItems(int index1, int index2, const QString& text1, const QString& text2);
    // The form folder + "/" + name; an empty name gives the folder for CInsAll3::SetStart.
    QString GetFormPath(const QString& name) const;
    static int ValidDigitPlus1(int valueClass);

    // Heading numbers.
    void ResetMidasi();
    void ResetMidasiSection();
    void ResetMidasiItem();
    void NextMidasiChapter();
    void NextMidasiSection();
    void NextMidasiItem();
    // Level 0 " 1." chapter, 1 " 1.2" section, 2 "(3)" item, titled m_strTitle; then gap 2 and the
    // number of that level advances.
    void PutMidasi(int level);
    void PutJoukenMidasi();
    void PutKekkaMidasi();

    // Standard blocks and pages.
    void PutGyokan(int kind);
    void PutPageHead(int landscape, int variant = 0);
    void NewPage(int landscape, int variant = 0);
    void PutCaseMemo(int landscape);
    void PutKaniReportHead(const QString& text);
    void PutAutoCase();
    // True when the room left on the page being composed is less than n (engine units).
    bool IsShortOfSpace(int n) const;
    // Renames the last picture frame called name on the page being composed to name + suffix.
    static void RenameFigure(CInsAll3* pEngine, const QString& name, const QString& suffix);

    // Numbers. "digits" counts the decimal point (Z_HENKAN); with isClass it is a unit class.
    static double TanDeg(double deg);
    static double RoundValue(double v, int digits, int isClass);
    static void FormatRound(double v, int width, int digits, QString& out, int isClass);
    static void FormatRoundBlank(double v, int width, int digits, double blank, QString& out, int isClass);
    static void FormatNum(double v, int width, int digits, QString& out, int isClass);
    static void FormatNumBlank(double v, int width, int digits, double blank, QString& out, int isClass);

    int m_nLandFrom1 = -1, m_nLandTo1 = -1;
    int m_nLandFrom2 = -1, m_nLandTo2 = -1;
    CDVKwinView* m_pView = nullptr;
    CDVKwinDoc* m_pDoc = nullptr;
    const CSite* m_pSite = nullptr;
    CCase* m_pCase = nullptr;
    CTaisakukou* m_pTaisakukou = nullptr;
    int m_nQuake = 1;
    int m_nChapter = 1, m_nSection = 1, m_nItem = 1;
    QString m_strTitle;
    int m_bSIUnit = 0;
    QString m_strForceUnit = QStringLiteral("kN");
    QString m_strFormFolder; // no trailing separator
    int m_nPrintCaseName = 0;
    QString m_strPageHead; // the page head's text where it carries no case name
    double m_dLine = 0;

protected:
    void Put(const QString& form, const QString& block, int mode = 1);

    CInsAll3* m_pEngine = nullptr;
    QStringList* m_pFields = nullptr;
};
