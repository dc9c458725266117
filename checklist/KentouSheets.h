// The six pages of the embankment check list: importance (page 0), the three condition pages for
// the normal and rainfall actions (pages 1-3), earthquakes (page 4) and the site's names (page 5).
#pragma once

#include "KentouSheetBase.h"
#include "MoridokouCheck.h"

#include <functional>
#include <vector>

class QGroupBox;
class QRadioButton;

// Importance and required performance.
class CMoridokouKentouSheet1 : public CKentouSheetBase {
    Q_OBJECT
public:
    enum { IDD = 343 };
    explicit CMoridokouKentouSheet1(QWidget* parent = nullptr);
    void OnInitDialog() override;
    // CMoridokouKentouDlg calls this with a null grid after the registered texts were edited, so
    // an override has to cope with nullptr.
    void ShowData(CSpreadSheet7* itemGrid) override;
    void StoreData(CSpreadSheet7* itemGrid) override;
    // The id equals the page's position in the dialog's m_aPages and the index of its flow button,
    // so these have to change together.
    int GetPageId() const override { return 0; }
    void Layout() override;
    // Events.
    void OnChoiceImportance();
    void OnClickCheck();
};

// What differs between the three condition pages.
struct SConditionPage {
    using Fields = CMoridokouCheckDataSet::SFields;
    struct Cell {
        int col, row;
        // A pointer to member ties a grid cell to one string of SFields through a table entry,
        // without code for that cell.
        QString Fields::*field;
        int category; // -1 for none
    };
    int pageId, dialogId;
    QString title, note, judgeLabel;
    QRect titleDlu, itemDlu, noteDlu, judgeDlu, checkDlu, condDlu;
    int itemRows, condCols, condRows;
    std::function<int(const CMoridokouCheckDataSet&)> judgement;
    int Fields::*pick;
    std::array<QString, 3> Fields::*texts;
    std::vector<std::pair<std::pair<int, int>, QString>> fixed;
    bool wideHeadings; // heading and check method joined over columns 2-3
    std::vector<Cell> cells;
    std::vector<std::pair<int, int>> categoryByRow;
    // QRect counts inclusively: right() is left() + width() - 1, so columns 2 to 3 mean a width of
    // 2.
    QRect block; // condition block: columns left..right, rows top..bottom
};

// One class serves pages 1 to 3. Whatever differs between them comes from the SConditionPage it
// keeps by value, so a change to a method here affects all three pages.
class CKentouConditionSheet : public CKentouSheetBase {
    Q_OBJECT
public:
    CKentouConditionSheet(SConditionPage page, QWidget* parent);
    void OnInitDialog() override;
    void ShowData(CSpreadSheet7* itemGrid) override;
    void StoreData(CSpreadSheet7* itemGrid) override;
    int GetPageId() const override { return m_page.pageId; }
    void Layout() override;
    // The dialog opens the text editor on this category; -1 leaves the editor on the category used
    // last.
    int GetComboCategory() const override;
    void OnClickItemGrid(int column, int row) override;
    void OnChoiceJudgement();
    void OnClickCheck();
    // Page 2's scope radios.
    void OnClickScope();

    QGroupBox* m_pScopeGroup = nullptr; // 1492, page 2 only
    QRadioButton* m_pScope[2] = {nullptr, nullptr};
    // -1 lies outside the indexes 0 and 1 of m_pScope and stands for no choice yet.
    int m_nScope = -1;

protected:
    void UpdateData(bool save) override;
    SConditionPage m_page;
};

// The three derived classes add a constructor and an id but no Q_OBJECT, so qobject_cast cannot
// tell them apart from their base.
class CMoridokouKentouSheet2 : public CKentouConditionSheet {
public:
    enum { IDD = 1021 };
    explicit CMoridokouKentouSheet2(QWidget* parent = nullptr);
};
class CMoridokouKentouSheet3 : public CKentouConditionSheet {
public:
    enum { IDD = 1022 };
    explicit CMoridokouKentouSheet3(QWidget* parent = nullptr);
};
class CMoridokouKentouSheet4 : public CKentouConditionSheet {
public:
    enum { IDD = 1023 };
    explicit CMoridokouKentouSheet4(QWidget* parent = nullptr);
};

// Earthquakes of levels 1 and 2.
class CMoridokouKentouSheet5 : public CKentouSheetBase {
    Q_OBJECT
public:
    enum { IDD = 1024 };
    explicit CMoridokouKentouSheet5(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void ShowData(CSpreadSheet7* itemGrid) override;
    void StoreData(CSpreadSheet7* itemGrid) override;
    int GetPageId() const override { return 4; }
    void Layout() override;
    int GetComboCategory() const override;
    void OnClickItemGrid(int column, int row) override;
    // Both level judgements from the answers.
    void UpdateLevelJudgements();

    QGroupBox* m_pGroup[2] = {nullptr, nullptr}; // 1481, 1482
    QRadioButton* m_pMode[2][2] = {};            // 1088/1089, 1090/1091
    // The index is the level, 0 or 1, as in m_pGroup and the first index of m_pMode; -1 means
    // neither radio is chosen.
    int m_nMode[2] = {-1, -1};

protected:
    void UpdateData(bool save) override;
};

// The site's names.
class CMoridokouKentouSheetGenba : public CKentouSheetBase {
    Q_OBJECT
public:
    enum { IDD = 1025 };
    explicit CMoridokouKentouSheetGenba(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void ShowData(CSpreadSheet7* itemGrid) override;
    void StoreData(CSpreadSheet7* itemGrid) override;
    int GetPageId() const override { return 5; }

    CSpreadSheet7* m_pSiteGrid = nullptr;

protected:
    // ShowPage switches pages with setVisible, which makes Qt send these events. It stores the
    // page being left before hiding it, so StoreData has already run when the hide event arrives.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
};
