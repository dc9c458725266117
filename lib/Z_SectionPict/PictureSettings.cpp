/*
 * Writes the section-picture settings to an archive, reads them back and compares two sets. The
 * block carries no member names, so both branches of Serialize must keep the same order and types.
 */
#include "PictureSettings.h"

#include "Archive.h"

#include <algorithm>

SPictureSettings g_pictureSettings;

void SPictureSettings::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << strPath.left(kMaxPathChars) << wParam1 << wParam2 << nParam1 << nParam2 << dParam;
        for (int i = 0; i < 4; ++i)
            ar << x[i] << y[i];
        return;
    }
    SPictureSettings in;
    ar >> in.strPath;
    in.strPath.truncate(kMaxPathChars);
    ar >> in.wParam1 >> in.wParam2 >> in.nParam1 >> in.nParam2 >> in.dParam;
    for (int i = 0; i < 4; ++i)
        ar >> in.x[i] >> in.y[i];
    *this = in;
}

// The doubles are compared exactly, without a tolerance, so a set holding a NaN is unequal even to
// itself.
bool SPictureSettings::operator==(const SPictureSettings& o) const {
    return strPath == o.strPath && wParam1 == o.wParam1 && wParam2 == o.wParam2 && nParam1 == o.nParam1 &&
           nParam2 == o.nParam2 && dParam == o.dParam && std::equal(x, x + 4, o.x) &&
           std::equal(y, y + 4, o.y);
}
