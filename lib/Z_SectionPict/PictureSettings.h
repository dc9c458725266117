// The settings that the site keeps for the section-picture window: the picture path (at most 259
// characters), five drawing parameters and the four picture corners in world metres. Free of widgets,
// so the site-file reader can use it without windows.
#pragma once

#include <QtCore/QString>

#include <cstdint>

class CArchive;

struct SPictureSettings {
    static constexpr int kMaxPathChars = 259;

    QString strPath;
    uint16_t wParam1 = 0, wParam2 = 0;
    int32_t nParam1 = 0, nParam2 = 0;
    double dParam = 0.0;
    double x[4] = {0.0, 0.0, 0.0, 0.0};
    double y[4] = {0.0, 0.0, 0.0, 0.0};

    // The site file's picture block: path, 2 x uint16, 2 x int32, double, 4 x (x, y). A longer path
    // is cut to 259 characters, when written and when read. Reading fills a copy and takes it over
    // only when the whole block was read.
    void Serialize(CArchive& ar);
    bool operator==(const SPictureSettings& o) const;
};

// The site's picture settings: replaced when a site is read, written with the site.
extern SPictureSettings g_pictureSettings;
