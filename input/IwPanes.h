// The panes of the input-data bar, one per tab. CIwBaseWnd owns a point grid (CInputBaseDlg) and
// passes the pane operations on to it; the four point panes (topography, stratum line, water level,
// slip surface) choose the grid's column count, the caption of the name label and their colour.
// CIwOverloadWnd is the load pane; it has no point grid.
#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class CDPoint;
class CInputBaseDlg;
class CInputOverloadDlg;
class CZ_Label;
class QScrollArea;

class CIwBaseWnd : public QWidget {
    Q_OBJECT
public:
    explicit CIwBaseWnd(QWidget* parent = nullptr);
    ~CIwBaseWnd() override;

    virtual void InitPane() = 0;
    virtual int SetPoint(const CDPoint* pt);
    virtual int GetShapeType() const = 0;
    virtual void OnCellChange(int col, int row);
    virtual void UpdateGrid(int row);
    virtual void NotifyChanged();
    virtual void InsertPointAt(int col, int row);
    virtual void DeletePointAt(int col, int row);
    virtual int InsertRows();
    virtual int DeleteRows();
    virtual void SetShapeName(const QString& name, int kind, int index);
    virtual void EnableInput(bool enable);
    virtual void ClearInput();

    void CutRows();
    void CopyRows();
    void PasteRows();
    void CorrectPoints();

    CInputBaseDlg* GetDlg() const { return m_pDlg; }
    // The pane's own colour (true colour or a 256-colour display).
    virtual QColor PaneColor(bool display256) const { return QColor(); }
    static bool IsDisplay256Color();

protected:
    void CreateGridDlg();
    // Grid dialog with the column count and name caption of the pane, in the pane's colour.
    void SetUpPointPane(int cols, const QString& caption);
    void resizeEvent(QResizeEvent* e) override;

    CInputBaseDlg* m_pDlg = nullptr; // child widget
};

class CIwTopographWnd : public CIwBaseWnd {
    Q_OBJECT
public:
    using CIwBaseWnd::CIwBaseWnd;
    void InitPane() override { SetUpPointPane(2, QStringLiteral("地形名")); }
    int GetShapeType() const override { return 0; }
    QColor PaneColor(bool d256) const override { return d256 ? QColor(0, 128, 0) : QColor(65, 180, 0); }
};

class CIwStratumWnd : public CIwBaseWnd {
    Q_OBJECT
public:
    using CIwBaseWnd::CIwBaseWnd;
    void InitPane() override { SetUpPointPane(2, QStringLiteral("地層線名")); }
    int GetShapeType() const override { return 1; }
    QColor PaneColor(bool d256) const override { return d256 ? QColor(128, 0, 0) : QColor(155, 100, 50); }
};

class CIwWaterLevelWnd : public CIwBaseWnd {
    Q_OBJECT
public:
    using CIwBaseWnd::CIwBaseWnd;
    void InitPane() override { SetUpPointPane(2, QStringLiteral("水位名")); }
    int GetShapeType() const override { return 2; }
    QColor PaneColor(bool d256) const override { return d256 ? QColor(0, 0, 255) : QColor(60, 90, 255); }
};

class CIwSlideFaceWnd : public CIwBaseWnd {
    Q_OBJECT
public:
    using CIwBaseWnd::CIwBaseWnd;
    void InitPane() override { SetUpPointPane(4, QStringLiteral("すべり面名")); }
    int GetShapeType() const override { return 3; }
    QColor PaneColor(bool d256) const override { return d256 ? QColor(255, 0, 0) : QColor(250, 25, 25); }
};

// The load pane: the load input dialog in a scrolled window. It maps the pane operations to that
// dialog and ignores the point-row operations (it has no point grid).
class CIwOverloadWnd : public CIwBaseWnd {
    Q_OBJECT
public:
    explicit CIwOverloadWnd(QWidget* parent = nullptr);
    void InitPane() override {}
    int SetPoint(const CDPoint* pt) override;
    int GetShapeType() const override { return 5; }
    void OnCellChange(int, int) override {}
    void UpdateGrid(int row) override;
    void InsertPointAt(int, int) override {}
    void DeletePointAt(int, int) override {}
    int InsertRows() override { return 0; }
    int DeleteRows() override { return 0; }
    void SetShapeName(const QString& name, int kind, int index) override;
    void EnableInput(bool enable) override;
    void ClearInput() override;
    void SetUnit(bool bSI);
    // Index of the load the dialog showed last.
    int GetIndex() const;
    CInputOverloadDlg* GetOverloadDlg() const { return m_pOverloadDlg; }

private:
    QScrollArea* m_pScroll;
    CInputOverloadDlg* m_pOverloadDlg; // owned by the scroll area
};
