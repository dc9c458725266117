// The result graph of a repeated-arc search: one filled circle per listed arc, a value of the arc on
// each axis, a third value setting the circle's size and a fourth its colour (CGraphFs in the dialog
// "繰り返し円弧グラフ"); the dialog "グラフの設定" chooses the four values and keeps named presets for
// the program's run (g_repGraphstyleList, never saved).
#pragma once

#include "RepeatGraphAxis.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <vector>

class CRepMeshPoint;
class CRepeateKey;
class QComboBox;

struct CRepGraphstyle {
    int keys[4] = {1, 2, 4, 4}; // X, Y, size, colour
    QString name;
};

class CRepGraphstyleList {
public:
    int Add(int x, int y, int size, int color, const QString& name);
    void Remove(int i);
    int GetSize() const { return static_cast<int>(m_styles.size()); }
    const CRepGraphstyle& Get(int i) const { return m_styles[static_cast<size_t>(i)]; }
    int m_nCurrent = -1;

private:
    std::vector<CRepGraphstyle> m_styles;
};
extern CRepGraphstyleList g_repGraphstyleList;

class CGraphFs : public QWidget {
public:
    explicit CGraphFs(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetData(const std::vector<CRepMeshPoint*>* results, const CRepeateKey* key) {
        m_pResults = results;
        m_pKey = key;
    }
    // The value of axis a (0 X, 1 Y, 2 size, 3 colour) of result i; seismic Fs and Pr in the
    // seismic-only mode; 0 for the key -1; -9.0e32 outside the list.
    double GetAxisValue(int axis, int i) const;
    // Ranges and scale for a client rectangle.
    repgraph::CGraphScale ComputeRanges(const QRect& client) const;
    // The title of an axis key.
    static QString AxisTitle(int key);
    void Paint(QPainter& dc, const QRect& client) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const std::vector<CRepMeshPoint*>* m_pResults = nullptr;
    const CRepeateKey* m_pKey = nullptr;
};

class CDlgRpeatGraphSetting : public QDialog {
public:
    explicit CDlgRpeatGraphSetting(QWidget* parent = nullptr);
    void SetRepeatKey(CRepeateKey* key);
    // The entries of the value lists: Fs, Pr, depth, slip length, mean slope, none.
    static const int kEntryKeys[6];
    void OnAdd(const QString& name);
    void OnDelete();
    void OnStyleSelChange(int index);
    void OnOK();
    QComboBox* List(int axis) const { return m_pLists[axis]; }
    QComboBox* Presets() const { return m_pPresets; }

private:
    CRepeateKey* m_pKey = nullptr;
    QComboBox* m_pLists[4] = {};
    QComboBox* m_pPresets = nullptr;
};

class CDlgRepeateGraph1 : public QDialog {
public:
    explicit CDlgRepeateGraph1(QWidget* parent = nullptr);
    void SetData(const std::vector<CRepMeshPoint*>* results, CRepeateKey* key);
    void OnGraphSetting();
    void OnCopyImage();
    CGraphFs* Graph() const { return m_pGraph; }

private:
    CRepeateKey* m_pKey = nullptr;
    CGraphFs* m_pGraph = nullptr;
};
