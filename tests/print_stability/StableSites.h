// Small built sites for the stability report's chapter tests and the recording of a chapter: a section
// of horizontal strata with a slip surface (arc or polyline), a water level and loads, and the blocks a
// chapter places, parsed from the recording engine's log.
#pragma once

#include "../print/RecordingEngine.h"
#include "SliceSite.h"

#include "Case.h"
#include "ConditionList.h"
#include "PrnStable.h"
#include "Shapes.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace stablesites {

// The built site and its calculation (SliceSite.h), shared with the Word report tests.
using ::SiteCalc;
using ::SliceSite;

// A slope falling to the right over strata every 5 m, a deep arc of about 90 one-metre slices.
inline SliceSite DeepArc(const std::vector<double>& strata = {38, 33, 28, 23, 18}) {
    return SliceSite({{0, 50}, {20, 50}, {80, 40}, {100, 40}}, strata, {{5, 50}, {50, 8}, {95, 40}});
}

// A slope falling to the right with its head at the left, for the crown crack.
inline SliceSite HeadLeft() {
    return SliceSite({{0, 40}, {40, 40}, {70, 20}, {100, 20}}, {30, 15}, {{25, 40}, {55, 12}, {80, 20}});
}

// The same slope mirrored: its head, and the crack, at the right end.
inline SliceSite HeadRight() {
    return SliceSite({{0, 20}, {30, 20}, {60, 40}, {100, 40}}, {30, 15}, {{20, 20}, {45, 12}, {75, 40}});
}

// One recorded block: form, block id, mode and the watched fields.
struct Block {
    QString form, id;
    int mode = 1;
    std::map<int, QString> field;
    bool Is(const char* f, const char* b) const { return form == QLatin1String(f) && id == QLatin1String(b); }
};

// The blocks of a recording engine's log.
inline std::vector<Block> Blocks(const QStringList& log) {
    std::vector<Block> out;
    static const QRegularExpression head(QStringLiteral("^([^:]+):([^:]*):(\\d+)"));
    static const QRegularExpression field(QStringLiteral(" (\\d+)='([^']*)'"));
    for (const QString& entry : log) {
        Block b;
        if (entry == QLatin1String("SetReturn")) {
            b.form = entry;
        } else if (entry.startsWith(QLatin1String("SetSpace"))) {
            b.form = entry;
        } else {
            const auto m = head.match(entry);
            if (!m.hasMatch())
                continue;
            b.form = m.captured(1);
            b.id = m.captured(2);
            b.mode = m.captured(3).toInt();
            for (auto it = field.globalMatch(entry); it.hasNext();) {
                const auto f = it.next();
                b.field[f.captured(1).toInt()] = f.captured(2);
            }
        }
        out.push_back(b);
    }
    return out;
}

// Runs the chapter on a writer attached to the site's case and a recording engine that composes with
// the program's forms; the watched fields are logged with every block. Engine errors are returned in
// errors when given, else they fail the test. The chapter runs on the test site given (the one its
// registered results are in), else on a test site of its own.
inline QStringList RecordChapter(SliceSite& site, const std::function<void(CPrnStable&)>& chapter,
                                 int printMode, const std::vector<int>& watched,
                                 QStringList* errors = nullptr, CTestSite* results = nullptr) {
    std::optional<CTestSite> own;
    CTestSite& testSite = results ? *results : own.emplace();
    CLentList lent(testSite, site.list.get());
    RecordingEngine engine;
    QStringList fields;
    CPrnStable writer;
    writer.m_strFormFolder = QStringLiteral(DVK_PROGRAM_FORMS);
    writer.Attach(*testSite, nullptr, &engine, &fields);
    engine.m_pFieldsSeen = &fields;
    engine.watched = watched;
    engine.SetSpace(600, 0);
    engine.SetStart(&fields, writer.GetFormPath(QString()));
    engine.log.clear();
    writer.SetCase(&site.cs);
    writer.SetPrintMode(printMode);
    chapter(writer);
    if (errors)
        *errors = engine.GetErrors();
    else
        EXPECT_TRUE(engine.GetErrors().isEmpty()) << engine.GetErrors().join(QLatin1Char('|')).toStdString();
    return engine.log;
}

inline std::vector<QString> Keys(const std::vector<Block>& blocks) {
    std::vector<QString> keys;
    for (const Block& b : blocks)
        keys.push_back(b.id.isEmpty() ? b.form : b.form + QLatin1Char(':') + b.id);
    return keys;
}

// True when want appears in keys in this order (other keys may stand between).
inline bool InOrder(const std::vector<QString>& keys, const std::vector<const char*>& want,
                    QString* missing) {
    size_t k = 0;
    for (const char* w : want) {
        while (k < keys.size() && keys[k] != QLatin1String(w))
            ++k;
        if (k == keys.size()) {
            *missing = QString::fromUtf8(w);
            return false;
        }
        ++k;
    }
    return true;
}

inline bool Has(const std::vector<QString>& keys, const char* key) {
    return std::find(keys.begin(), keys.end(), QLatin1String(key)) != keys.end();
}

// Forms of the chapters that other parts of the report own; their absence is not these tests' concern.
inline bool OwnError(const QString& error) {
    return !error.contains(QLatin1String("SetumeiT")) && !error.contains(QLatin1String("LegendOverLoad")) &&
           !error.contains(QLatin1String("CFaiCase"));
}

struct Recorded {
    std::vector<Block> blocks;
    std::vector<QString> keys;
};

inline Recorded RecordBlocks(SliceSite& site, const std::function<void(CPrnStable&)>& chapter, int mode = 0,
                             const std::vector<int>& watched = {}) {
    QStringList errors;
    Recorded r;
    r.blocks = Blocks(RecordChapter(site, chapter, mode, watched, &errors));
    r.keys = Keys(r.blocks);
    for (const QString& e : errors)
        EXPECT_FALSE(OwnError(e)) << e.toStdString();
    return r;
}

} // namespace stablesites
