/*
 * Runs one calculation model through a series of parameter values and collects Fs and Pr for each.
 * SetCase or SetModel has to supply the model first; Run turns a range into values, and RunValues
 * copies the model per value, lets the builder change the copy, prepares the section and passes it
 * to Compute. Compute is static and also serves callers that bring their own model.
 */
#include "PlanTrialRunner.h"

#include "CalcDriver.h"
#include "SliceList.h"

#include <cmath>

std::vector<double> CPlanTrialRunner::TrialValues(double vmin, double vmax, double dv) {
    std::vector<double> out;
    if (!RangeError(vmin, vmax, dv).isEmpty())
        return out;
    const double tol = 1e-9 * std::fabs(dv);
    // v_i = vmin + i·dv computed from i, so the steps do not accumulate rounding
    for (int i = 0;; ++i) {
        const double v = vmin + i * dv;
        // For 0 to 0.3 by 0.1 the product 3 * 0.1 comes out slightly above 0.3, and the tolerance
        // keeps that value. Unlike an end elevation, vmax is not added when the step misses it: 0
        // to 1 by 0.3 ends at 0.9.
        if (v > vmax + tol)
            break;
        // A range just short of the limit passes RangeError, yet the tolerance can admit one value
        // more; the list is then dropped as a whole.
        if (i >= kMaxTrials)
            return {};
        out.push_back(v);
    }
    return out;
}

QString CPlanTrialRunner::RangeError(double vmin, double vmax, double dv) {
    if (!std::isfinite(vmin) || !std::isfinite(vmax) || !std::isfinite(dv) || !IsValidValue(vmin) ||
        !IsValidValue(vmax) || !IsValidValue(dv))
        return QStringLiteral("最小値、最大値、刻みを入力してください。");
    if (dv <= 0.0)
        return QStringLiteral("刻みには正の値を入力してください。");
    if (vmax < vmin)
        return QStringLiteral("最大値は最小値以上にしてください。");
    if ((vmax - vmin) / dv >= kMaxTrials)
        return QStringLiteral("計算の回数が多すぎます。刻みを大きくしてください。");
    return {};
}

int CPlanTrialRunner::SetCase(const CCase& c, CConditionList* list) {
    m_model = CCaseCalcModel();
    const int code = CCaseSection::Build(c, list, m_model);
    // After a failed build the flag is false, so RunValues refuses to run on a half-built model.
    m_bHasModel = code == 0;
    return code;
}

QString CPlanTrialRunner::FailureText(int code) {
    switch (code) {
    case 3:
        return QStringLiteral("地層外のすべり面");
    case 4:
        return QStringLiteral("地層属性が未定義");
    case 5:
        return QStringLiteral("単位体積重量なし");
    case 6:
        return QStringLiteral("すべり面強度なし");
    case 7:
        return QStringLiteral("指定強度なし");
    case 8:
        return QStringLiteral("スライス作成不可");
    case kNoSection:
        return QStringLiteral("計算断面作成不可");
    case kNoFs:
        return QStringLiteral("安全率計算不可");
    default:
        return {};
    }
}

// The section must be prepared beforehand. On success failure is not written, so the caller sets
// it to 0 first; out stays untouched when the slices fail.
bool CPlanTrialRunner::Compute(const CCaseCalcModel& model, SFsPr& out, CSliceList* list, int* failure) {
    CSliceList own;
    CSliceList& slices = list ? *list : own;
    if (const int code = slices.SetSliceArray(model.section, model.slip, model.params); code != 0) {
        if (failure)
            *failure = code;
        return false;
    }
    CCalcDriver driver;
    driver.SetDataPtr(&model.section, &model.slip);
    driver.CreateCalc(model.params);
    driver.KeisanFsPr(&out.dFsN, &out.dFsQ, &out.dPrN, &out.dPrQ, model.params.dPlanFsN,
                      model.params.dPlanFsQ, &slices);
    // One state with an Fs is enough here; a caller that needs a particular state checks it
    // itself.
    const bool ok = IsValidValue(out.dFsN) || IsValidValue(out.dFsQ);
    if (!ok && failure)
        *failure = kNoFs;
    return ok;
}

bool CPlanTrialRunner::Run(double vmin, double vmax, double dv, const Builder& build,
                           std::vector<std::unique_ptr<SFsPr>>& out, const Progress& progress) const {
    const std::vector<double> values = TrialValues(vmin, vmax, dv);
    if (values.empty())
        return false;
    return RunValues(values, build, out, progress);
}

bool CPlanTrialRunner::RunValues(const std::vector<double>& values, const Builder& build,
                                 std::vector<std::unique_ptr<SFsPr>>& out, const Progress& progress,
                                 std::vector<int>* failures) const {
    if (!m_bHasModel || values.empty())
        return false;
    std::vector<std::unique_ptr<SFsPr>> rows;
    std::vector<int> why(values.size(), 0);
    rows.reserve(values.size());
    // the trial's private copy and its slices: assigned anew for every trial into storage kept from the
    // trials before
    CCaseCalcModel trial;
    CSliceList slices;
    for (size_t i = 0; i < values.size(); ++i) {
        // Starts from the unchanged model again, so the changes of one trial do not reach the
        // next.
        trial = m_model;
        auto row = std::make_unique<SFsPr>();
        // An empty builder is allowed and calculates the model as it is.
        bool built = !build || build(values[i], trial);
        if (built && !trial.section.IsPrepared() && trial.section.Prepare() == 0) {
            built = false;
            why[i] = kNoSection;
        }
        built = built && Compute(trial, *row, &slices, &why[i]);
        // A null entry keeps rows[i] in step with values[i].
        rows.push_back(built ? std::move(row) : nullptr);
        if (progress && !progress(static_cast<int>(i) + 1, static_cast<int>(values.size())))
            return false;
    }
    out = std::move(rows);
    if (failures)
        *failures = std::move(why);
    return true;
}
