// CRepeatResultGrid: the result grid of the repeated-arc dialogs. A table view over a model that asks
// its source for the cells of the rows in view only, so that a list of any length (hundreds of
// thousands of arcs) shows at once: nothing is written cell by cell. Columns and rows are 1-based as
// in the spreadsheet grids of the dialogs; row 0 addresses the header texts.
#pragma once

#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QTableView>

#include <array>
#include <functional>

class CRepeatResultGrid;

class CRepeatResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What the model shows, asked per cell (col and row 1-based).
    struct Source {
        std::function<long()> rows;
        std::function<QString(long col)> header;
        std::function<QString(long col, long row)> text;
        std::function<bool(long col, long row)> red;
        std::function<QColor(long col)> back; // invalid: the palette's
        std::function<bool(long col)> check;  // a check column: text "1"/"0" is its state
    };

    CRepeatResultModel(long cols, CRepeatResultGrid* grid);
    void SetSource(Source source) { m_source = std::move(source); }
    // The source changed (rows, texts, colours): the view asks again.
    void Refresh();
    // The cells of a column changed.
    void RefreshColumn(long col);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const Source& GetSource() const { return m_source; }

private:
    long m_nCols;
    CRepeatResultGrid* m_pGrid;
    Source m_source;
};

class CRepeatResultGrid : public QTableView {
    Q_OBJECT
public:
    CRepeatResultGrid(long cols, QWidget* parent = nullptr);

    CRepeatResultModel* Model() const { return m_pModel; }
    long GetMaxRows() const;
    long GetMaxCols() const;
    QString GetText(long col, long row) const;
    double GetValue(long col, long row, double def) const;
    QColor GetForeColor(long col, long row) const;
    QColor GetBackColor(long col, long row) const;
    void SetColHidden(long col, bool hidden);
    bool IsColHidden(long col) const;
    // Moves the current cell without reporting it; a row outside the list clears it.
    void SetActiveCell(long col, long row);
    long GetActiveCol() const;
    long GetActiveRow() const;
    // Widths from the header texts and a sample of the rows (never the whole list).
    void FitColumns();
    QSize sizeHint() const override;

signals:
    // The user changed a check cell (state: its new value).
    void buttonClicked(long col, long row, short state);
    // The user moved the current cell to another row.
    void rowChanged(long newRow);
    // A header was clicked (col 1-based).
    void headerClicked(long col);

private:
    int TextWidth(const QString& text);

    CRepeatResultModel* m_pModel;
    int m_nProgramMove = 0;
    QFont m_widthFont;                  // the font of the widths below
    QHash<QString, int> m_textWidths;   // texts laid out (headers, texts beyond ASCII)
    std::array<int, 0x80> m_charWidths; // advances of ASCII characters, -1 not yet measured
};
