// The input tables that the stability report's input chapters and the complete input data share:
// the coordinate table of one shape, the slip-surface table, the rows of the load, boring and
// stratum tables and the strength-increase table. The tables place blocks through the writer's
// engine and count the writer's lines where they say so.
#pragma once

#include "Shape.h"

#include <QtCore/QString>

#include <functional>
#include <utility>
#include <vector>

class CPrnDVK;
class CShape;
class CSpSlideFace;
class CSpOverLoad;
class CSpBoring;
class CConditionList;

namespace prninput {

// Room before a table of rows counted in lines: a new page when lines + 2 + rows exceed the limit,
// else a gap of 2 (nothing at the top of a page).
void RoomForTable(CPrnDVK& w, int rows, int limit = 35);
// Places a block of a form (mode 1).
void Place(CPrnDVK& w, const QString& form, const QString& block);
// Number texts: R rounds first, N does not; B prints the missing value as blanks. cls is a value
// class; the *0 forms print a whole number.
QString R(double v, int width, int cls);
QString R0(double v, int width);
QString RB(double v, int width, int cls);
QString N0(double v, int width);
QString N(double v, int width, int cls);
QString NB(double v, int width, int cls);

// "逆算", "逆算C=0", "地層値", "地層値C=0", "指定1", "指定2"; empty for another type.
QString StrengthTypeText(int type);

// Column sets of a point table of n points: a shape's 1 up to 5 points, 2 up to 10, else 3; a slip
// surface's 1 up to 5, else 2. The points run down the first set, then the next.
int ShapeColumns(int n);
int SlideColumns(int n);
// Direction of a load: "鉛直", "右方向", "左方向" or its angle ("%.1f"; empty when none).
QString LoadDirectionText(const CSpOverLoad& load);
// The entered depths of a boring in order (water level, slip surface, strata 1 to 10): index into
// the twelve depths 0-11 and the depth.
std::vector<std::pair<int, double>> BoringDepths(const CSpBoring& boring);
// "水位", "すべり面", "地層%d" of depth index 0-11.
QString BoringDepthName(int d);

// The layer boundaries an input report lists: the site's stratum lines that have points, or, where
// there are none (strata given as polygons only), the boundaries the stratum polygons of each
// topography share, named "地層線1", "地層線2" … as the polygons give them. The object owns those.
class LayerBoundaries {
public:
    explicit LayerBoundaries(const CConditionList* list);
    const std::vector<const CShape*>& Lines() const { return m_lines; }

private:
    std::vector<OwnedShapeArray> m_derived;
    std::vector<const CShape*> m_lines;
};

// The coordinate table of one shape ("IdvZahyo.zfm") in 1, 2 or 3 column sets, counting lines;
// nothing for a shape without points.
void PutShapeTable(CPrnDVK& w, const CShape* shape);
// The slip-surface table ("IdvSuberi.zfm") in 1 or 2 column sets, counting lines; nothing for a
// surface without points.
void PutSlideTable(CPrnDVK& w, const CSpSlideFace* face);

// The loads of a kind (0 distributed, 1 concentrated) that act in the state (0 ordinary, 1 seismic).
std::vector<const CSpOverLoad*> ListLoads(const std::vector<const CSpOverLoad*>& loads, int kind,
                                          int seismic);
// Head blocks and fields of the load tables of "InpKajyu.zfm".
QString LoadHeadBlock(int kind);
QString LoadRowBlock(int kind);
QString LoadFootBlock(int kind);
// Fields 0 "常時"/"地震時" and 4 the force unit of a load table's head.
void SetLoadHead(CPrnDVK& w, int seismic);
// Fields 0 to 7 of one load row.
void SetLoadRow(CPrnDVK& w, const CSpOverLoad& load);

// The boring table ("InpBoring.zfm"): a row per entered depth (block "1" for a boring's first, "2"
// for the others) or one row without depth, each counted in the writer's lines; beforeRow runs
// before every depth row (the page break of the caller) and, with breakAfterDepths, once more after
// a boring's depths.
void PutBoringTable(CPrnDVK& w, const std::vector<const CSpBoring*>& borings,
                    const std::function<void()>& beforeRow, bool breakAfterDepths);

// Fields 0 to 7 of a stratum-property row of "InpTisou.zfm" (index is 0-based).
void SetTisouRow(CPrnDVK& w, int index, const QString& name, const QString& soil, double gammaT,
                 double gammaSat, double c, double fai);
// One stratum of the strength-increase table: its 0-based position, texts, coefficient and height.
struct CoefRow {
    int index;
    QString name, soil;
    double coef, height;
};
// The strength-increase table of "InpTisou.zfm" (blocks 9 to 12), breaking pages by the room left.
void PutCoefTable(CPrnDVK& w, const std::vector<CoefRow>& rows);

} // namespace prninput
