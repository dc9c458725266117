// An .xlsx workbook opened from a template for filling in: sheets by name, cells found by their
// text, texts written into cells while the cell keeps its style, and the result saved in one step.
// Only the worksheets that were written are re-serialised; every other part of the template
// (styles, merged cells, page setup, drawings) goes out byte for byte.
#pragma once

#include "OoxmlPackage.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace sheetrix {

class CWorkbook {
public:
    CWorkbook();
    ~CWorkbook();
    CWorkbook(const CWorkbook&) = delete;
    CWorkbook& operator=(const CWorkbook&) = delete;

    // Reads the template; false (reason in *pError) when it is not a readable workbook.
    bool Open(const QString& path, QString* pError = nullptr);
    bool IsOpen() const { return !m_sheets.empty(); }
    void Close();

    QStringList SheetNames() const;
    // Index of the sheet with that name, -1 when there is none.
    int FindSheet(const QString& name) const;
    // Every cell with a text, row by row: its reference and text.
    std::vector<std::pair<QString, QString>> Texts(int sheet);
    // The reference ("B7") of the first cell, row by row, whose text is exactly `text`; empty when
    // the sheet holds no such cell.
    QString FindText(int sheet, const QString& text);
    // The text a cell shows (shared, inline or plain value); empty for a missing cell.
    QString CellText(int sheet, const QString& ref);
    // The style index of a cell (its "s"), 0 when it has none or is missing.
    int CellStyle(int sheet, const QString& ref);
    // Puts the text into the cell, creating it when missing; the cell keeps its style. An empty text
    // leaves an empty cell. Characters that XML cannot carry are dropped. False for a bad reference.
    bool SetText(int sheet, const QString& ref, const QString& text);
    // Writes the filled workbook to the path in one step; false with the reason in *pError.
    bool Save(const QString& path, QString* pError = nullptr);

    // "A1" references: column and row counted from 1.
    static QString CellRef(int column, int row);
    static bool ParseRef(const QString& ref, int* column, int* row);

private:
    struct Sheet;
    pugi::xml_node Cell(int sheet, const QString& ref, bool create);
    QString TextOf(pugi::xml_node cell) const;
    Sheet* Loaded(int sheet);

    ooxml::CPackage m_package;
    std::vector<std::unique_ptr<Sheet>> m_sheets;
    std::vector<QString> m_shared;
};

} // namespace sheetrix
