// Writes the site files the C test of the CAD input library reads: one site at versions 104, 436
// and 452, the 452 file stamped as version 460, a file with another magic and a truncated one.
#include "Case.h"
#include "ConditionList.h"
#include "MoridokouCheck.h"
#include "RepeatList.h"
#include "Shapes.h"
#include "SiteFile.h"
#include "SliceList.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdio>

namespace {
// A short write counts as failure too, since the byte count returned must equal the whole size.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

int main(int argc, char** argv) {
    // Exit code 2 means the folder argument is missing; 1 means a file could not be written or
    // read back.
    if (argc < 2)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    CSiteData site;
    site.pConditionList = std::make_unique<CConditionList>(TRUE);
    site.pRepeatList = std::make_unique<CRepeatList>();
    site.pCheckSet = std::make_unique<CMoridokouCheckDataSet>();
    CConditionList* list = site.pConditionList.get();
    // TestLoad in quorin_c_test.c compares this name, as code page 932 bytes, after each
    // successful load, so both must change together.
    list->m_strSiteName = QStringLiteral("現場A");
    list->m_strLineName = QStringLiteral("測線1");
    for (auto [x, y] : {std::pair{0.0, 10.0}, {20.0, 10.0}, {40.0, 20.0}, {60.0, 20.0}})
        list->GetShape(SHAPE_TOPOGRAPH, 0)->Add(x, y);
    CShape* line = list->CreateShape(SHAPE_STRATUMLINE);
    line->Add(0.0, 5.0);
    line->Add(60.0, 12.0);
    const char* names[] = {"入力画面", "ケース1", "ケース2"};
    for (int i = 0; i < 3; ++i) {
        // The site keeps ownership of both lists; the case is handed raw pointers, so the lists
        // must exist first.
        CSiteCase c = CSiteCase::Create(list, site.pRepeatList.get());
        c.pCase->SetCaseName(QString::fromUtf8(names[i]));
        // Only the first of the three cases is flagged as input screen.
        c.pCase->SetInputScreen(i == 0 ? 1 : 0);
        c.pCase->SetActive(SHAPE_TOPOGRAPH, 0, TRUE);
        c.pCase->SetActive(SHAPE_STRATUMLINE, 0, TRUE);
        site.cases.push_back(std::move(c));
    }
    // These two values are class-wide rather than part of the site, so they are set separately
    // before saving.
    CCase::SetGanmaW(9.5);
    CSliceList::m_regMinimumDist = 0.25;
    const CSiteSource src = site.Source();
    for (int v : {104, 436, 452}) {
        QString error;
        if (!SaveSiteFile(dir + QStringLiteral("/site%1.dw7").arg(v), v, src, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    // The remaining files are derived from the bytes of the 452 file just saved.
    QFile f(dir + QStringLiteral("/site452.dw7"));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    QByteArray bytes = f.readAll();
    QByteArray newer = bytes;
    const int32_t v460 = 460;
    // Only the leading four bytes change, so the body keeps its 452 layout; data() detaches the
    // copy and leaves bytes intact.
    std::memcpy(newer.data(), &v460, 4);
    QByteArray bad = bytes;
    // Index 5 lies past the four version bytes, so the version still reads 452.
    bad[5] = 'X';
    // Half the size, rounded down, keeps the start of the file intact and cuts off the rest.
    const bool ok = WriteBytes(dir + QStringLiteral("/site460.dw7"), newer) &&
                    WriteBytes(dir + QStringLiteral("/badmagic.dw7"), bad) &&
                    WriteBytes(dir + QStringLiteral("/truncated.dw7"), bytes.left(bytes.size() / 2));
    return ok ? 0 : 1;
}
