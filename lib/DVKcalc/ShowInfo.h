// SHOWINFO (sSliceInfoShow): which slice items the section view draws. Twelve int flags in this order:
// [0] slices drawn at all, [1] area A, [2] unit weight, [3] weight W, [4] slice number, [5] base angle,
// [6] C, [7] phi, [8] centroid, [9] base length L, [10] pore pressure U, [11] coordinates (1 = shown).
#pragma once

struct sSliceInfoShow {
    int flags[12] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};

    // All 0 except the slice number.
    void Init() {
        for (int& f : flags)
            f = 0;
        flags[4] = 1;
    }
    void Copy(const sSliceInfoShow& o) { *this = o; }
    // True when an item other than "any item shown" and the slice number is set.
    int IsAnyValueShown() const {
        for (int i = 1; i < 12; ++i)
            if (i != 4 && flags[i] != 0)
                return 1;
        return 0;
    }
};
using SHOWINFO = sSliceInfoShow;
