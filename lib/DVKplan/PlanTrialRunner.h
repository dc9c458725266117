// The loop of the automatic countermeasure calculations: one parameter v runs from vmin in steps of
// dv while v <= vmax (with a tolerance of 1e-9·dv against rounding). Each trial starts from a
// private copy of the case's calculation model (section, slip surface, parameters), which the
// method's builder changes into the trial geometry; the site's shapes are never touched. Fs and Pr
// of every trial come from the engine with the case's kind, seismic mode and planned Fs. A trial
// whose geometry or slices cannot be built leaves a null entry, so the row index stays the trial
// index.
#pragma once

#include "CaseSection.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

class CCase;
class CConditionList;
class CSliceList;

class CPlanTrialRunner {
public:
    // Engine values of one trial; a state that is not computed stays missing.
    struct SFsPr {
        double dFsN = DVK_NODATA, dFsQ = DVK_NODATA, dPrN = DVK_NODATA, dPrQ = DVK_NODATA;
    };
    // Changes the model copy into the trial of value v; false when the trial cannot be built.
    using Builder = std::function<bool(double v, CCaseCalcModel& model)>;
    // Told after each trial (done of total); false cancels the run.
    using Progress = std::function<bool(int done, int total)>;

    // The trial values of a range; empty for a refused range (dv <= 0, vmax < vmin, not finite) or
    // one of more than kMaxTrials values.
    static constexpr int kMaxTrials = 100000;
    static std::vector<double> TrialValues(double vmin, double vmax, double dv);
    // The text of a refused range, empty when the range is usable.
    static QString RangeError(double vmin, double vmax, double dv);
    // The text a calculation answers when its run was cancelled.
    static QString Cancelled() { return QStringLiteral("計算を中止しました。"); }

    // The case's model; 0, or the code of what the case lacks (CCaseSection::Build).
    int SetCase(const CCase& c, CConditionList* list);
    const CCaseCalcModel& GetModel() const { return m_model; }
    // A model built elsewhere (a section drawn in code, a case's model already at hand).
    void SetModel(CCaseCalcModel model) {
        m_model = std::move(model);
        m_bHasModel = true;
    }

    // Fs and Pr of a model; false when its slices cannot be built or neither state has an Fs. slices
    // (optional) receives the slices with the forces and sums of the run; failure (optional) why it
    // failed: the slicer's code (3 a base outside every stratum … 8 no slices) or kNoFs.
    static bool Compute(const CCaseCalcModel& model, SFsPr& out, CSliceList* slices = nullptr,
                        int* failure = nullptr);

    // Why a trial gave no Fs, beside the slicer's codes 3-8: the section cannot be prepared, or the
    // slices were built but neither state has an Fs.
    static constexpr int kNoSection = 10, kNoFs = 11;
    // The short text of such a code for a result row (empty for 0 and unknown codes).
    static QString FailureText(int code);

    // Runs the trials of the range. Returns false (out unchanged) for a refused range, a case without
    // a model or a cancelled run; out holds one entry per trial value otherwise.
    bool Run(double vmin, double vmax, double dv, const Builder& build,
             std::vector<std::unique_ptr<SFsPr>>& out, const Progress& progress = {}) const;
    // As Run, with the trial values given. failures (optional) receives per trial why it is null: 0
    // where the builder refused it (or the trial has a row), else kNoSection or a Compute failure.
    bool RunValues(const std::vector<double>& values, const Builder& build,
                   std::vector<std::unique_ptr<SFsPr>>& out, const Progress& progress = {},
                   std::vector<int>* failures = nullptr) const;

private:
    CCaseCalcModel m_model;
    bool m_bHasModel = false;
};
