// Groundwater trials: the water line of the case lowered in steps (method 3: parallel or wedge-shaped)
// and the water line of every survey of the groundwater gauges (method 14). Each trial replaces the
// water line of a private model copy; Fs and Pr come from the engine.
#pragma once

#include "PlanBlocks.h"
#include "PlanGeometry.h"
#include "PlanTrialRunner.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class CPlanWaterTrials {
public:
    using Polyline = CPlanGeometry::Polyline;

    // Walks the rows of a CSV text (UTF-8, an optional byte-order mark, blank lines skipped): row
    // gets the 1-based line number and the cells (a cell may be quoted, "" inside for one quote)
    // and answers an empty text to go on, else the refusal that ends the walk. Empty when every row
    // was taken, else the refusal (an unclosed quote names its line).
    static QString ForEachCsvRow(const QByteArray& csv,
                                 const std::function<QString(int lineNo, const QStringList& cells)>& row);
    // The bytes of a file; false with the message when it cannot be opened.
    static bool ReadFile(const QString& path, QByteArray& bytes, QString& error);

    // The message of a case without an active water level (method 3 cannot start).
    static QString NoWaterMessage();

    // Mode 0: the line lowered by h (h > 0 lowers) and never above the ground.
    static Polyline ParallelLine(const Polyline& water, const Polyline& ground, double h);
    // Mode 1: between X1 and X2 the lower of the line and the straight line through the two points
    // lowered by h. Outside, treatment 0 shifts the line by the drop at the nearer point; treatment 1
    // continues the lowered straight line until it meets the line. Empty when X1 == X2.
    static Polyline WedgeLine(const Polyline& water, double x1, double y1, double x2, double y2, double h,
                              int outside);
    // The trial line of the block's current mode for change h.
    static Polyline ChangedLine(const CGroundWaterData& d, const Polyline& water, const Polyline& ground,
                                double h);

    // The line of one survey: the left end, the gauges with a level ordered by position, the right
    // end. Empty when an end or its level is missing.
    static Polyline SurveyLine(const CPerDateGroundWaterData& d, const CPerDateGroundWater& s);

    // The surveys of a CSV text (UTF-8): one line per survey with the date text, left X, left level,
    // right X, right level and one level per gauge of d; an empty level cell is a level not read.
    // Blank lines are skipped; more surveys than the site file keeps (PlanLimits) are refused. On
    // success d's surveys are replaced (without results) and the text is empty; otherwise d is
    // unchanged and the text names the line and column at fault.
    static QString ImportSurveys(const QByteArray& csv, CPerDateGroundWaterData& d);
    // The same from a file.
    static QString ImportSurveyFile(const QString& path, CPerDateGroundWaterData& d);
    // The texts of the block that the site file (code page 932) cannot keep as they are, each named
    // by where it stands ("2行目の日時「café」", "観測孔1の名称「…」"); empty when all can.
    static QStringList UnstorableTexts(const CPerDateGroundWaterData& d);
    // The warning that names such texts (at most ten, then their number); empty for none.
    static QString UnstorableWarning(const QStringList& texts);

    // Method 3: runs the trials of the block's current mode into its result list. Returns the text of
    // why nothing ran (no water level, a refused range or wedge, cancelled), empty on success.
    static QString Run(CGroundWaterData& d, const CPlanTrialRunner& runner,
                       const CPlanTrialRunner::Progress& progress = {});
    // Method 14: out becomes a copy of the entered data with Fs and Pr of every survey (a survey
    // without a line gets missing values). Returns the text of why nothing ran, empty on success.
    static QString Run(const CPerDateGroundWaterData& entered, CPerDateGroundWaterData& out,
                       const CPlanTrialRunner& runner, const CPlanTrialRunner::Progress& progress = {});
};
