// The printed reports of the stability during a planned cut (print kind 12, "切土施工時の安定度照査")
// and a planned fill (print kind 13, "盛土施工時の安定度照査"): the conditions with the section figure
// and the planned line, then one row per construction stage with Fs, Pr, the cut (fill) volume and the
// judgement against the required safety factor. The two writers are twins; the fill differs in its
// block numbers, texts and remarks. Ordinary state only.
//
// Forms: "KeikakuKiridoJouken.zfm", "KeikakuKiridoKekka.zfm".
#pragma once

#include "PrnDVK.h"

class CProjectLineData;

class CPrnAutoProject : public CPrnDVK {
public:
    void Print();
    void PrintJouken();
    void PrintKekka();
    void SetJoukenItems() {}

protected:
    explicit CPrnAutoProject(bool fill);

private:
    CProjectLineData* Data() const;
    bool m_bFill;
    int m_nLine = 0;
};

class CPrnAutoProjectKirido : public CPrnAutoProject {
public:
    CPrnAutoProjectKirido() : CPrnAutoProject(false) {}
};

class CPrnAutoProjectMorido : public CPrnAutoProject {
public:
    CPrnAutoProjectMorido() : CPrnAutoProject(true) {}
};
