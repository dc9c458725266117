/*
 * Pairs a fixed check list with question and answer texts from a JSON resource, derives judgements
 * from the chosen answers through bit-mask rules, and stores the answers in an archive and the
 * combo box texts in a JSON file of their own. Items and resource entries are matched by index, so
 * both lists must keep the same order. The adopted importance has to be set first, by
 * JuuyoudoHantei or SetSaiyou, because the later pages judge nothing from the answers while it is
 * 0.
 */
#include "MoridokouCheck.h"

#include "AtomicFile.h"
#include "PathUtil.h"
#include "PlanArchive.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QDir>

using namespace PlanArchive;

namespace {
// Items per page of the check list.
constexpr std::array<int, CMoridokouCheckDataSet::kPageCount> kItemsPerPage{5, 3, 3, 8, 8};
constexpr int kLayout = 1;
constexpr int kTextCategories = CMoridokouCheckDataSet::kTextCategories;

// The check list's content, read once from the content file built into the library.
struct SContent {
    // The page is kept beside the texts so that the constructor can tell whether the entry belongs
    // to the item at the same index.
    struct SItem {
        int page = 0;
        QString question;
        std::array<QString, 3> answers;
        QHash<QString, int> rules; // rule name -> bit mask of the answers it lists
    };
    std::vector<SItem> items;
    std::array<QString, 3> importanceNames;
    std::array<std::array<QString, 4>, 2> performance;
    std::array<QString, 3> normalTexts, deformationTexts, rainTexts, quakeTexts;
    std::array<QStringList, kTextCategories> defaults;
};

// Entries beyond N are ignored, and a short array or a value that is not an array leaves the rest
// empty, so callers may index all N texts whatever the file holds.
template <size_t N> std::array<QString, N> TextArray(const QJsonValue& v) {
    std::array<QString, N> out;
    const QJsonArray a = v.toArray();
    for (size_t i = 0; i < N && i < size_t(a.size()); ++i)
        out[i] = a[int(i)].toString();
    return out;
}

// Without the resource the content stays empty: no item gets texts, no answer marks any rule, and
// an importance judged from the answers comes out as 2.
SContent ReadContent() {
    SContent c;
    QFile file(QStringLiteral(":/DVKplan/Checklist.json"));
    if (!file.open(QIODevice::ReadOnly))
        return c;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue& v : root.value(QStringLiteral("items")).toArray()) {
        const QJsonObject o = v.toObject();
        SContent::SItem item;
        item.page = o.value(QStringLiteral("page")).toInt();
        item.question = o.value(QStringLiteral("question")).toString();
        item.answers = TextArray<3>(o.value(QStringLiteral("answers")));
        for (const QString& rule : {QStringLiteral("importance1"), QStringLiteral("check"),
                                    QStringLiteral("level1"), QStringLiteral("level2")}) {
            // Bit k stands for answer k: a rule listing answers 0 and 2 gives 1 | 4 = 5. A rule
            // absent from the entry gives 0 and marks no answer.
            int mask = 0;
            // The default of -1 makes an entry that is not an integer fail the range test; a plain
            // toInt() would count it as answer 0.
            for (const QJsonValue& a : o.value(rule).toArray())
                if (a.toInt(-1) >= 0 && a.toInt() < 3)
                    mask |= 1 << a.toInt();
            item.rules.insert(rule, mask);
        }
        c.items.push_back(std::move(item));
    }
    c.importanceNames = TextArray<3>(root.value(QStringLiteral("importanceNames")));
    const QJsonObject perf = root.value(QStringLiteral("performance")).toObject();
    c.performance[0] = TextArray<4>(perf.value(QStringLiteral("importance1")));
    c.performance[1] = TextArray<4>(perf.value(QStringLiteral("importance2")));
    const QJsonObject jt = root.value(QStringLiteral("judgementTexts")).toObject();
    c.normalTexts = TextArray<3>(jt.value(QStringLiteral("normalStability")));
    c.deformationTexts = TextArray<3>(jt.value(QStringLiteral("deformation")));
    c.rainTexts = TextArray<3>(jt.value(QStringLiteral("rainfall")));
    c.quakeTexts = TextArray<3>(jt.value(QStringLiteral("earthquake")));
    const QJsonArray defs = root.value(QStringLiteral("registeredDefaults")).toArray();
    for (int i = 0; i < kTextCategories && i < defs.size(); ++i)
        for (const QJsonValue& t : defs[i].toArray())
            c.defaults[i] << t.toString();
    return c;
}

// Parsing waits for the first call, and the language guarantees a single initialisation even when
// first calls coincide.
const SContent& Content() {
    static const SContent content = ReadContent();
    return content;
}

const QLatin1String kConfigFile("MoridokouComboItems.json");

// No count is written, so N is part of the block's format: resizing one of these arrays shifts
// every field after it.
template <size_t N> void Texts(CArchive& ar, std::array<QString, N>& texts) {
    for (QString& s : texts)
        String(ar, s);
}
} // namespace

// m_nAnswer is public and can hold any value, so it is checked before it is used as an index;
// outside 0-2 the text is empty.
QString CMoridokouCheckItem::GetHanteiStr() const {
    return m_nAnswer >= 0 && m_nAnswer < 3 ? m_strAnswer[m_nAnswer] : QString();
}

// Only the answer goes through the archive, so on loading the item must already have its page and
// texts.
void CMoridokouCheckItem::SerialBody(CArchive& ar) {
    IntIn(ar, m_nAnswer, 0, 2);
}

// Creates the items page by page, which ties index to page: 0-4, 5-7, 8-10, 11-18 and 19-26. The
// page sizes must add up to kItemCount (5 + 3 + 3 + 8 + 8 = 27), or SerialBody refuses the set.
// The registered texts stay empty until LoadComboboxItemConfig or SetComboboxItemDefault fills
// them.
CMoridokouCheckDataSet::CMoridokouCheckDataSet() {
    for (int page = 0; page < kPageCount; ++page)
        for (int i = 0; i < kItemsPerPage[page]; ++i)
            m_aItems.emplace_back(page);
    // The texts come from the content file; an item whose page does not match keeps empty texts.
    const SContent& c = Content();
    for (size_t i = 0; i < m_aItems.size() && i < c.items.size(); ++i) {
        if (c.items[i].page != m_aItems[i].m_nPageId)
            continue;
        m_aItems[i].m_strQuestion = c.items[i].question;
        m_aItems[i].m_strAnswer = c.items[i].answers;
    }
    // These are starting values only: SerialBody stores the fields with the site, so loading
    // replaces them.
    m_f.strAnteiHantei = c.normalTexts;
    m_f.strHenkeiHantei = c.deformationTexts;
    m_f.strRainHantei = c.rainTexts;
    m_f.strQuakeHantei = c.quakeTexts;
}

// Tests the bit of each chosen answer in the mask of its entry. With mask 5, answer 2 matches (5 &
// 4 = 4) and answer 1 does not (5 & 2 = 0). An unknown rule name yields mask 0 and therefore
// false.
bool CMoridokouCheckDataSet::AnyAnswerMarks(int page, const char* rule) const {
    const SContent& c = Content();
    const QString name = QLatin1String(rule);
    for (size_t i = 0; i < m_aItems.size() && i < c.items.size(); ++i) {
        const CMoridokouCheckItem& item = m_aItems[i];
        if (item.m_nPageId == page && item.m_nAnswer >= 0 && item.m_nAnswer < 3 &&
            (c.items[i].rules.value(name) & (1 << item.m_nAnswer)))
            return true;
    }
    return false;
}

// This changes the set rather than just querying it. Call it again after an answer on page 0
// changes, or the other pages go on judging with the old importance.
int CMoridokouCheckDataSet::JuuyoudoHantei() {
    if (!m_f.nNinni[0])
        m_f.nSaiyou = AnyAnswerMarks(0, "importance1") ? 1 : 2;
    const SContent& c = Content();
    // Importance 1 reads row 0 and importance 2 row 1; importance 0 has no row, so its texts are
    // cleared. This also runs when the user's own importance is kept.
    for (int i = 0; i < 4; ++i)
        m_f.strPerformance[i] = m_f.nSaiyou > 0 ? c.performance[m_f.nSaiyou - 1][i] : QString();
    return m_f.nSaiyou;
}

// Shows the stored importance without judging again; a value outside 0-2 gets the name of 0.
QString CMoridokouCheckDataSet::JuuyoudoHantei_str() const {
    return Content().importanceNames[m_f.nSaiyou >= 0 && m_f.nSaiyou <= 2 ? m_f.nSaiyou : 0];
}

// The flag is tested before the importance, so a user's pick counts even while no importance is
// adopted. The page is not range-checked here; callers pass 1 to 3.
int CMoridokouCheckDataSet::PageCheck(int page, int userPick) const {
    if (m_f.nNinni[page])
        return userPick;
    if (m_f.nSaiyou == 0)
        return 0;
    return AnyAnswerMarks(page, "check") ? 2 : 1;
}

int CMoridokouCheckDataSet::AnteiseiHantei() const {
    return PageCheck(1, m_f.nAnteiChoice);
}
int CMoridokouCheckDataSet::HenkeiHantei() const {
    return PageCheck(2, m_f.nHenkeiChoice);
}
// The number in the name counts pages from 1, so this is page index 3, and KentouHantei_page5
// works on index 4.
int CMoridokouCheckDataSet::AnteiseiHantei_page4() const {
    return PageCheck(3, m_f.nRainChoice);
}

int CMoridokouCheckDataSet::KentouHantei_page5(int level) const {
    if (level < 0 || level > 1)
        return 0;
    if (m_f.nNinni[4])
        return m_f.nQuakeHantei[level];
    if (m_f.nSaiyou == 0)
        return 0;
    const bool level1 = AnyAnswerMarks(4, "level1");
    if (level == 0)
        return level1 ? 1 : 2;
    // An answer marking level2 has no effect without one marking level1. With only level1 marked,
    // level 0 gives 1 and level 1 gives 2.
    return level1 && AnyAnswerMarks(4, "level2") ? 1 : 2;
}

QString CMoridokouCheckDataSet::ComboboxItemConfigPath() {
    return GetUserDataFolder() + QLatin1Char('/') + kConfigFile;
}

// Sets every category to its default before opening the file, so that an early return still leaves
// the defaults in place.
void CMoridokouCheckDataSet::LoadComboboxItemConfig() {
    for (int i = 0; i < kTextCategories; ++i)
        SetComboboxItemDefault(i);
    QFile file(ComboboxItemConfigPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A damaged or foreign file leaves the defaults of the categories it does not hold.
    const QJsonArray cats =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("categories")).toArray();
    for (int i = 0; i < kTextCategories && i < cats.size(); ++i) {
        // Without this test toArray would turn a wrong entry into an empty list and wipe out the
        // default.
        if (!cats[i].isArray())
            continue;
        // An empty array is accepted as it is, so a category the user has emptied stays empty
        // after a restart.
        QStringList texts;
        for (const QJsonValue& t : cats[i].toArray())
            texts << t.toString();
        m_aRegistered[i] = texts;
    }
}

// Categories are written by position without names, and loading matches them the same way, so
// their order must not change.
bool CMoridokouCheckDataSet::SaveComboboxItemConfig() const {
    QJsonArray cats;
    for (const QStringList& texts : m_aRegistered)
        cats.append(QJsonArray::fromStringList(texts));
    QJsonObject root;
    root.insert(QStringLiteral("categories"), cats);
    // The folder may not exist at the first save; mkpath also creates missing parents.
    QDir().mkpath(GetUserDataFolder());
    return CAtomicFile::WriteAll(ComboboxItemConfigPath(), QJsonDocument(root).toJson());
}

// Changes memory only; the user's file keeps its old texts until SaveComboboxItemConfig is called.
void CMoridokouCheckDataSet::SetComboboxItemDefault(int category) {
    if (category >= 0 && category < kTextCategories)
        m_aRegistered[category] = Content().defaults[category];
}

// An empty list gives an empty string, while a list of one empty text gives a single line break,
// so SplitRegisteredTexts can tell the two apart.
QString CMoridokouCheckDataSet::JoinRegisteredTexts(const QStringList& texts) {
    QString out;
    for (const QString& t : texts)
        out += t + QStringLiteral("\r\n");
    return out;
}

QStringList CMoridokouCheckDataSet::SplitRegisteredTexts(const QString& text) {
    // Splitting yields at least one piece even for empty input, so last() below is valid. Two
    // texts each ended by a line break give three pieces, the last one empty and dropped.
    QStringList out = text.split(QStringLiteral("\r\n"));
    // The piece after the last line break counts only when it holds text.
    if (out.last().isEmpty())
        out.removeLast();
    return out;
}

// The pointer leads into m_aItems; do not keep it across CopyData or a load, which replace the
// items.
CMoridokouCheckItem* CMoridokouCheckDataSet::GetAt(int index) {
    return index >= 0 && index < GetSize() ? &m_aItems[index] : nullptr;
}

// Items of a page lie side by side, so its item k is at the result plus k; page 3 starts at 5 + 3
// + 3 = 11.
int CMoridokouCheckDataSet::FindIdOnPage(int pageId) const {
    for (int i = 0; i < GetSize(); ++i)
        if (m_aItems[i].m_nPageId == pageId)
            return i;
    return -1;
}

int CMoridokouCheckDataSet::GetNinnihanteiCheck(int page) const {
    return page >= 0 && page < kPageCount ? m_f.nNinni[page] : 0;
}

// Any non-zero flag becomes 1, the upper bound SerialBody gives for it.
void CMoridokouCheckDataSet::SetNinnihanteiCheck(int page, int flag) {
    if (page >= 0 && page < kPageCount)
        m_f.nNinni[page] = flag ? 1 : 0;
}

// A value outside 0-2 is ignored. The next JuuyoudoHantei overwrites the choice unless page 0's
// flag is set.
void CMoridokouCheckDataSet::SetSaiyou(int n) {
    if (n >= 0 && n <= 2)
        m_f.nSaiyou = n;
}

// Takes the registered texts along, unlike Serialize and Compare.
void CMoridokouCheckDataSet::CopyData(const CMoridokouCheckDataSet* from) {
    if (from && from != this) {
        m_f = from->m_f;
        m_aItems = from->m_aItems;
        m_aRegistered = from->m_aRegistered;
    }
}

// A missing set counts as different. Items are compared with their question and answer texts, not
// by the chosen answer alone.
int CMoridokouCheckDataSet::Compare(const CMoridokouCheckDataSet* other) const {
    if (!other)
        return 1;
    return (m_f == other->m_f && m_aItems == other->m_aItems) ? 0 : 1;
}

void CMoridokouCheckDataSet::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SerialBody(ar);
        return;
    }
    // Read into a scratch set so that a damaged block leaves this one as it was.
    CMoridokouCheckDataSet scratch;
    scratch.m_aItems = m_aItems; // keep the texts; the block carries only the chosen answers
    scratch.SerialBody(ar);
    // Reached only after the whole block has been read; the registered texts are not in the block
    // and stay untouched.
    m_f = scratch.m_f;
    m_aItems = std::move(scratch.m_aItems);
}

// One routine serves both directions, so the order of these calls is the file format: a field
// added, removed or moved here changes it for reading and writing at once.
void CMoridokouCheckDataSet::SerialBody(CArchive& ar) {
    Layout(ar, kLayout);
    String(ar, m_f.strSiteName);
    String(ar, m_f.strRouteName);
    String(ar, m_f.strRemarks);
    // The item count is fixed by the check list; another count is a damaged block.
    const int n = Count(ar, m_aItems.size(), kItemCount);
    // The loop below runs over m_aItems and not up to n, so a different count would misplace every
    // later field.
    CArchive::Check(n == kItemCount, "check list with a wrong number of items");
    for (CMoridokouCheckItem& item : m_aItems)
        item.SerialBody(ar);
    Texts(ar, m_f.strPerformance);
    IntIn(ar, m_f.nAnteiChoice, 0, 2);
    Texts(ar, m_f.strAnteiHantei);
    for (QString* s : {&m_f.strAnteiMethod, &m_f.strAnteiFsLong, &m_f.strAnteiFsConst, &m_f.strAnteiLoadLong,
                       &m_f.strAnteiLoadConst})
        String(ar, *s);
    IntIn(ar, m_f.nHenkeiChoice, 0, 2);
    Texts(ar, m_f.strHenkeiHantei);
    for (QString* s : {&m_f.strHenkeiMethod, &m_f.strSettleLong, &m_f.strSettleConst, &m_f.strLateralLong,
                       &m_f.strLateralConst, &m_f.strHenkeiLoadLong, &m_f.strHenkeiLoadConst})
        String(ar, *s);
    IntIn(ar, m_f.nHenkeiScope, 0, 1);
    IntIn(ar, m_f.nRainChoice, 0, 2);
    Texts(ar, m_f.strRainHantei);
    for (QString* s : {&m_f.strRainMethod, &m_f.strRainFs, &m_f.strPorePressure})
        String(ar, *s);
    Texts(ar, m_f.strQuakeHantei);
    for (int level = 0; level < 2; ++level) {
        IntIn(ar, m_f.nQuakeMode[level], 0, 1);
        IntIn(ar, m_f.nQuakeHantei[level], 0, 2);
        for (QString* s : {&m_f.strQuakeMethod[level], &m_f.strQuakeFs[level], &m_f.strQuakeDeform[level],
                           &m_f.strQuakeKh[level], &m_f.strQuakeWave[level]})
            String(ar, *s);
    }
    for (int& flag : m_f.nNinni)
        IntIn(ar, flag, 0, 1);
    IntIn(ar, m_f.nSaiyou, 0, 2);
}
