// The site's answers to the embankment check list: 27 questions on five pages (5, 3, 3, 8 and 8
// items), each answered by one of three choices, the judgements and texts of the five pages, and
// the registered texts offered in the pages' combo boxes. One set per site; it is field 6 of the
// site file. The registered texts belong to the installation, so they are neither written with the
// site nor part of the comparison that marks a site modified.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <vector>

class CArchive;

class CMoridokouCheckItem {
public:
    CMoridokouCheckItem() = default;
    explicit CMoridokouCheckItem(int nPageId) : m_nPageId(nPageId) {}

    // The text of the chosen answer.
    QString GetHanteiStr() const;
    void SerialBody(CArchive& ar);
    bool operator==(const CMoridokouCheckItem&) const = default;

    int m_nPageId = 0; // page 0-4
    QString m_strQuestion;
    std::array<QString, 3> m_strAnswer;
    int m_nAnswer = 0; // chosen answer 0-2
};

class CMoridokouCheckDataSet {
public:
    static constexpr int kItemCount = 27;
    static constexpr int kPageCount = 5;
    static constexpr int kTextCategories = 6;

    CMoridokouCheckDataSet();

    void Serialize(CArchive& ar);
    void CopyData(const CMoridokouCheckDataSet* from);
    // Non-zero when the site's answers differ (the registered texts are not compared).
    int Compare(const CMoridokouCheckDataSet* other) const;

    int GetSize() const { return static_cast<int>(m_aItems.size()); }
    CMoridokouCheckItem* GetAt(int index);
    // Index of the first item of a page, -1 for an unknown page.
    int FindIdOnPage(int pageId) const;

    int GetNinnihanteiCheck(int page) const;
    void SetNinnihanteiCheck(int page, int flag);
    int GetSaiyou() const { return m_f.nSaiyou; }
    void SetSaiyou(int n);

    // Judgements from the answers (rules and texts in the check list's content file). Each page's
    // judgement is the user's pick while the page's arbitrary-judgement flag is set.
    // Importance: unless page 0's flag is set, the adopted importance becomes 1 when any page-0
    // answer marks importance 1, else 2; the required performance texts follow the adopted one.
    int JuuyoudoHantei();
    QString JuuyoudoHantei_str() const;
    // Pages 1-3: 0 not judged (no importance adopted), 1 check not needed, 2 check performed
    // (some answer of the page calls for the check).
    int AnteiseiHantei() const;
    int HenkeiHantei() const;
    int AnteiseiHantei_page4() const;
    // Earthquake level 0 or 1: 0 not considered, 1 performed, 2 may be omitted. Level 2 is checked
    // only when level 1 is and an answer rules out omitting it.
    int KentouHantei_page5(int level) const;

    // Registered texts: kept in the user's data folder; the content file's defaults where none.
    void LoadComboboxItemConfig();
    // False when the file could not be written.
    bool SaveComboboxItemConfig() const;
    void SetComboboxItemDefault(int category);
    static QString ComboboxItemConfigPath();
    // The editor's working text of a category: each text followed by "\r\n".
    static QString JoinRegisteredTexts(const QStringList& texts);
    // Cut at each "\r\n": every piece before a line break is a text (an empty one as well); the
    // piece after the last line break only when it is not empty.
    static QStringList SplitRegisteredTexts(const QString& text);

    // The answers of the site, in the check list's order.
    struct SFields {
        QString strSiteName, strRouteName, strRemarks;
        std::array<QString, 4> strPerformance; // normal, rainfall, level 1, level 2
        // page 1: stability under normal action
        int nAnteiChoice = 0;
        std::array<QString, 3> strAnteiHantei;
        QString strAnteiMethod, strAnteiFsLong, strAnteiFsConst, strAnteiLoadLong, strAnteiLoadConst;
        // page 2: deformation
        int nHenkeiChoice = 0;
        std::array<QString, 3> strHenkeiHantei;
        QString strHenkeiMethod, strSettleLong, strSettleConst, strLateralLong, strLateralConst;
        QString strHenkeiLoadLong, strHenkeiLoadConst;
        int nHenkeiScope = 0; // 0 settlement only, 1 settlement and lateral displacement
        // page 3: stability under rainfall
        int nRainChoice = 0;
        std::array<QString, 3> strRainHantei;
        QString strRainMethod, strRainFs, strPorePressure;
        // page 4: earthquake, levels 1 and 2
        std::array<QString, 3> strQuakeHantei;
        std::array<int, 2> nQuakeMode{0, 0};   // 0 by safety factor, 1 by deformation
        std::array<int, 2> nQuakeHantei{0, 0}; // 0 not considered, 1 performed, 2 may be omitted
        std::array<QString, 2> strQuakeMethod, strQuakeFs, strQuakeDeform, strQuakeKh, strQuakeWave;
        std::array<int, kPageCount> nNinni{0, 0, 0, 0, 0}; // arbitrary-judgement flags
        int nSaiyou = 0;                                   // adopted importance 0-2
        bool operator==(const SFields&) const = default;
    };

    SFields m_f;
    std::vector<CMoridokouCheckItem> m_aItems;
    std::array<QStringList, kTextCategories> m_aRegistered; // registered texts per category

private:
    void SerialBody(CArchive& ar);
    // Whether any item of the page has an answer listed under `rule` in the content file.
    bool AnyAnswerMarks(int page, const char* rule) const;
    int PageCheck(int page, int userPick) const;
};
