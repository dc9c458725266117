/*
 * Keeps coordinate rows in the order they are added or inserted, and works out straight lines.
 * Null rows are dropped; positions outside the table are clamped on insertion and ignored on
 * removal.
 */
#include "PrnStableRecords.h"

#include "DPoint.h"

void CPrnInpZahyo::Add(std::unique_ptr<CPrnInpZahyoPoint> row) {
    if (row)
        m_aPoint.push_back(std::move(row));
}

void CPrnInpZahyo::Add(double x, double yt, double yw, double ys, int slideIndex) {
    m_aPoint.push_back(std::make_unique<CPrnInpZahyoPoint>(x, yt, yw, ys, slideIndex));
}

void CPrnInpZahyo::InsertAt(int index, std::unique_ptr<CPrnInpZahyoPoint> row) {
    if (!row)
        return;
    if (index < 0)
        index = 0;
    if (index > GetSize())
        index = GetSize();
    m_aPoint.insert(m_aPoint.begin() + index, std::move(row));
}

void CPrnInpZahyo::RemoveAt(int index) {
    if (index >= 0 && index < GetSize())
        m_aPoint.erase(m_aPoint.begin() + index);
}

CTyokusen::CTyokusen(const CDPoint& p1, const CDPoint& p2)
    : m_dX1(p1.x), m_dX2(p2.x), m_dY1(p1.y), m_dY2(p2.y) {}

// Points (1, 2) and (3, 6) give slope 2 and intercept 2 - 2·1 = 0. Either pointer may be null if
// that result is not wanted.
void CTyokusen::GetKatamukiSeppen(double* slope, double* intercept) const {
    const double a = (m_dY2 - m_dY1) / (m_dX2 - m_dX1);
    if (slope)
        *slope = a;
    if (intercept)
        *intercept = m_dY1 - a * m_dX1;
}
