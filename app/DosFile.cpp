/*
 * Translates between the binary MS-DOS site file and the program's condition list and cases. On
 * reading, ParseImage fills local records, BuildModel turns them into shapes, polygons and cases,
 * and ApplySettings then sets the units, rounding and case values. On writing, BuildRecords
 * gathers the data into m_pHeader and m_aRec, and WriteImage lays them out in the order ParseImage
 * expects. CDosfileStruct merges the lines of one case into rows keyed by x in millimetres. The
 * last path and the two dialogs are static, so all DvkDosFile objects share them.
 */
#include "DosFile.h"

#include "AtomicFile.h"
#include "ConditionList.h"
#include "Cp932.h"
#include "DPoint.h"
#include "DvkInputTypes.h"
#include "MessageBox.h"
#include "Shapes.h"
#include "SliceList.h"
#include "StratumProp.h"
#include "UnitFilter.h"

#include <QtCore/QDataStream>
#include <QtCore/QFile>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Bytes of one point row: x 4, four heights 16, flag and code 4, filler 24. The point loops of
// ParseImage and WriteImage have to keep to this sum, because ReadFile derives its size limit from
// it.
constexpr int kRecordSize = 48;
const QString kReadError = QStringLiteral("ＤＶＫ（ＭＳ－ＤＯＳ版） ﾌｧｲﾙの読み込みに失敗しました");

// Gravitational file values <-> the unit system now set.
double ToSite(double v) {
    return CUnitFilter::IsEnableSIUnit() ? v * CUnitFilter::GetCoefValue() : v;
}
// The inverse of ToSite; a value survives a round trip only if the unit system stays the same
// between the two calls.
double ToFile(double v) {
    return CUnitFilter::IsEnableSIUnit() ? v / CUnitFilter::GetCoefValue() : v;
}

// A file default that stands for "no value" reads as the missing value.
double OrMissing(double v, double none) {
    return v == none ? DVK_NODATA : v;
}

int16_t ClampI16(long long v) {
    // Saturates instead of wrapping: 40000 is stored as 32767, not as a negative number.
    return static_cast<int16_t>(std::clamp<long long>(v, SHRT_MIN, SHRT_MAX));
}

QByteArray FieldBytes(const QByteArray& field) {
    // Text ends at the first zero byte; a field filled to its last byte has none and is taken
    // whole.
    const qsizetype nul = field.indexOf('\0');
    return nul < 0 ? field : field.left(nul);
}

class Writer {
public:
    explicit Writer(QByteArray* out) : m_s(out, QIODevice::WriteOnly) {
        // QDataStream defaults to big-endian, while the file is little-endian; Reader makes the
        // same two settings.
        m_s.setByteOrder(QDataStream::LittleEndian);
        m_s.setFloatingPointPrecision(QDataStream::DoublePrecision);
    }
    void I16(int16_t v) { m_s << v; }
    void I32(int32_t v) { m_s << v; }
    void U8(uint8_t v) { m_s << v; }
    void F64(double v) { m_s << v; }
    void Bytes(const QByteArray& b, int size) {
        // The field always takes exactly size bytes: longer data is cut, shorter data is filled up
        // with zeros, so the fields behind it keep their offsets.
        QByteArray f = b.left(size);
        f.append(QByteArray(size - f.size(), '\0'));
        m_s.writeRawData(f.constData(), size);
    }
    void Zero(int size) { Bytes({}, size); }

private:
    QDataStream m_s;
};

// A read past the end gives zeros and leaves an error status that stays set. ParseImage can
// therefore read a whole block and ask Ok() once before it uses the values.
class Reader {
public:
    explicit Reader(const QByteArray& in) : m_s(in) {
        m_s.setByteOrder(QDataStream::LittleEndian);
        m_s.setFloatingPointPrecision(QDataStream::DoublePrecision);
    }
    int16_t I16() {
        int16_t v = 0;
        m_s >> v;
        return v;
    }
    int32_t I32() {
        int32_t v = 0;
        m_s >> v;
        return v;
    }
    double F64() {
        double v = 0.0;
        m_s >> v;
        return v;
    }
    QByteArray Bytes(int size) {
        QByteArray b(size, '\0');
        // Raw reads report a short count but do not set the status themselves, so it is set by
        // hand; otherwise Ok() would miss a file cut off inside a text or filler field.
        if (m_s.readRawData(b.data(), size) != size)
            m_s.setStatus(QDataStream::ReadPastEnd);
        return b;
    }
    void Skip(int size) {
        if (m_s.skipRawData(size) != size)
            m_s.setStatus(QDataStream::ReadPastEnd);
    }
    bool Ok() const { return m_s.status() == QDataStream::Ok; }

private:
    QDataStream m_s;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Conversions

int DosCodeToStrengthType(int code) {
    switch (code) {
    case 2:
        return 1;
    case 3:
        return 4;
    case 4:
        return 5;
    default: // 0, 1 and unknown codes: back-calculated
        return 0;
    }
}

// Not a full inverse of DosCodeToStrengthType: types 2, 3 and 4 share code 3, which reads back as
// type 4, so a type 2 point returns from the file as type 4. Types 0, 1 and 5 come back unchanged.
int DosStrengthTypeToCode(int type) {
    switch (type) {
    case 1:
        return 2;
    case 2:
    case 3:
    case 4:
        return 3;
    case 5:
        return 4;
    default:
        return 1;
    }
}

int32_t DosToMm(double metres) {
    // Rounds to the nearest millimetre, so 12.3456 m becomes 12346. Rows are matched by this
    // integer, which makes points closer than the rounding fall on the same x. The clamp keeps the
    // conversion to 32 bits in range.
    const double mm = std::round(metres * 1000.0);
    return static_cast<int32_t>(
        std::clamp(mm, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

QByteArray DosCutName(const QString& text) {
    // One byte stays free for the closing zero that FieldBytes looks for.
    constexpr int kMax = DvkDosFile::kNameSize - 1;
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        // a surrogate pair stays together
        const int len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray ch = Cp932::FromUnicode(text.mid(i, len));
        // Lengths are counted in encoded bytes and a character goes in whole or not at all, so the
        // cut never splits a double-byte character. The loop ends at the first one that does not
        // fit, even if a shorter one follows.
        if (out.size() + ch.size() > kMax)
            break;
        out += ch;
        i += len - 1;
    }
    return out;
}

double DosFloor10(double v) {
    return std::floor(v / 10.0) * 10.0;
}
double DosCeil10(double v) {
    // Goes to the next multiple of ten strictly above v: 43 gives 50, and 40 also gives 50. A
    // drawing limit made with it thus never lies on the highest point itself.
    return std::floor(v / 10.0) * 10.0 + 10.0;
}

// ---------------------------------------------------------------------------------------------
// CDosfileStruct

int CDosfileStruct::Build(CConditionList* list, const CCase* cs, const CStratumProp* lowerLayer) {
    RemoveAll();
    if (!list || !cs)
        return 0;
    auto* topo = dynamic_cast<CSpTopograph*>(cs->GetActiveShape(SHAPE_TOPOGRAPH, list));
    if (!topo)
        return 0;
    // These rows are appended directly, not through MergePoint, so two topography points with the
    // same x, as in a vertical step, stay two rows.
    for (int i = 0; i < topo->GetSize(); ++i) {
        auto rec = std::make_unique<DosPointRecord>();
        rec->x = DosToMm(topo->GetAt(i)->x);
        rec->v[0] = DosToMm(topo->GetAt(i)->y);
        m_aRecords.push_back(std::move(rec));
    }
    if (lowerLayer) {
        if (const CSpStratum* poly = topo->FindStratumFromProp(lowerLayer)) {
            // PolyToTopograph returns a new shape that is owned here and may be null.
            std::unique_ptr<CShape> upper(poly->PolyToTopograph());
            for (int i = 0; upper && i < upper->GetSize(); ++i)
                MergePoint(*upper->GetAt(i), 1, 0, 0);
        }
    }
    if (const CShape* water = cs->GetActiveShape(SHAPE_WATERLEVEL, list))
        for (int i = 0; i < water->GetSize(); ++i)
            MergePoint(*water->GetAt(i), 2, 0, 0);
    if (auto* slip = dynamic_cast<CSpSlideFace*>(cs->GetActiveShape(SHAPE_SLIDEFACE, list))) {
        for (int i = 0; i < slip->GetSize(); ++i) {
            // Flag 2 marks a point on a curve. Style 1 at a point covers the segment to the next
            // one, so that next point is flagged as well: styles 0, 1, 0, 0 give flags 1, 2, 2, 1,
            // which SetSlipStyles turns back into 0, 1, 0, 0.
            const bool curve = slip->GetStyle(i) != 0 || (i > 0 && slip->GetStyle(i - 1) == 1);
            MergePoint(*slip->GetAt(i), 3, curve ? 2 : 1,
                       static_cast<int16_t>(DosStrengthTypeToCode(slip->GetStrengthType(i))));
        }
    }
    return 1;
}

// Writes a height into the row with the same millimetre x, or inserts a new row at its place so
// that x stays ascending. With rows at 0 and 10000, a point at 4 m makes a row at index 1. Flag
// and code are stored for column 3 only. Returns the row index, or -1 for a bad column or when no
// place is found.
int CDosfileStruct::MergePoint(const CDPoint& p, int column, int16_t flag, int16_t code) {
    if (column < 0 || column > 3)
        return -1;
    const int32_t x = DosToMm(p.x);
    auto make = [&]() {
        auto rec = std::make_unique<DosPointRecord>();
        rec->x = x;
        return rec;
    };
    auto fill = [&](DosPointRecord& rec) {
        rec.v[column] = DosToMm(p.y);
        if (column == 3) {
            rec.nFlag = flag;
            rec.nCode = code;
        }
    };
    int at = -1;
    if (m_aRecords.empty() || x > m_aRecords.back()->x) {
        m_aRecords.push_back(make());
        at = GetSize() - 1;
    } else if (x < m_aRecords.front()->x) {
        m_aRecords.insert(m_aRecords.begin(), make());
        at = 0;
    } else {
        for (int i = 0; i < GetSize(); ++i) {
            // The first row with this x wins, so at a vertical step the other lines go to the
            // first of the two topography rows.
            if (m_aRecords[i]->x == x) {
                at = i;
                break;
            }
            if (i + 1 < GetSize() && x > m_aRecords[i]->x && x < m_aRecords[i + 1]->x) {
                m_aRecords.insert(m_aRecords.begin() + i + 1, make());
                at = i + 1;
                break;
            }
        }
    }
    if (at < 0)
        return -1;
    fill(*m_aRecords[at]);
    return at;
}

int CDosfileStruct::CopyTo(DosPointRecord* buffer, int maxCount) const {
    // Checked before copying, so a buffer that is too small is left unchanged.
    if (GetSize() > maxCount)
        return -1;
    for (int i = 0; i < GetSize(); ++i)
        buffer[i] = *m_aRecords[i];
    return GetSize();
}

// ---------------------------------------------------------------------------------------------
// DvkDosFile

const char DvkDosFile::kMagicLarge[kMagicSize + 1] =
    "DVK deluxe   version1.0 DataBase 1993 VELMO Data Exchange Layout";
const char DvkDosFile::kMagicSmall[kMagicSize + 1] =
    "DVK standard version1.0 DataBase 1993 VELMO Data Exchange Layout";
QString DvkDosFile::s_strDosPath;
DvkDosFile::PathDialogFn DvkDosFile::s_pfnPathDialog;
DvkDosFile::OptionDialogFn DvkDosFile::s_pfnOptionDialog = nullptr;

// Holds the file's own units: lengths in millimetres and names as CP932 bytes. BuildModel and
// ApplySettings convert them when reading, BuildRecords when writing.
struct DvkDosFile::Header {
    QByteArray lineName;
    std::array<QByteArray, kSlots> names;
    int32_t nImpoundLevel = DosPointRecord::kNone;
    int16_t nThickRule = 0, nRound = 0, nSliceWidth = 0, nNU = 0;
    // large-layout stage data
    std::array<int16_t, 4> aRatio{50, 50, 50, 50};
    std::array<int32_t, 5> aElev{DosPointRecord::kNone, DosPointRecord::kNone, DosPointRecord::kNone,
                                 DosPointRecord::kNone, DosPointRecord::kNone};
    std::array<int32_t, 4> aLen2{}; // stages 2-5
    std::array<int32_t, 4> aLen3{}; // stages 1-4
    std::array<int16_t, 5> aCode1{}, aCode2{};
    int16_t nFsDigits = 2;
};

DvkDosFile::DvkDosFile() : m_pHeader(std::make_unique<Header>()) {}
DvkDosFile::~DvkDosFile() = default;

CConditionList* DvkDosFile::ReleaseConditionList() {
    // The caller becomes the owner, and gets null if no file was read. The slots remain readable,
    // since they are cases of their own, but writing needs a new SetConditionList.
    CConditionList* list = m_pOwnList.release();
    m_pList = nullptr;
    return list;
}

void DvkDosFile::SetConditionList(CConditionList* list) {
    // A list from an earlier read is destroyed here. The new one is only referred to and has to
    // outlive the reads and writes of this object.
    m_pOwnList.reset();
    m_pList = list;
}

void DvkDosFile::SetSlot(int i, const CCase* cs) {
    if (i < 0 || i >= kSlots)
        return;
    m_aEmpty[i] = cs == nullptr;
    // The case is copied, so later changes to cs do not reach the file; a null case marks the slot
    // as empty.
    m_aSlots[i] = cs ? *cs : CCase();
}

// Decodes the image into the caller's records without touching the object, so a refused file
// leaves the earlier state in place. The first bytes choose layout 1 or 2; these differ only in
// the tail of the header, 220 bytes against 92. Skipped fields are ones the program does not use,
// but their sizes must stay right or the later fields shift.
bool DvkDosFile::ParseImage(const QByteArray& bytes, Header& h, std::array<DosCaseRecord, kSlots>& rec,
                            std::vector<std::vector<DosPointRecord>>& points) const {
    Reader in(bytes);
    const QByteArray magic = in.Bytes(kMagicSize);
    if (!in.Ok())
        return false;
    int layout = 0;
    if (std::memcmp(magic.constData(), kMagicLarge, kMagicSize) == 0)
        layout = 1;
    else if (std::memcmp(magic.constData(), kMagicSmall, kMagicSize) == 0)
        layout = 2;
    else
        return false;
    h.lineName = FieldBytes(in.Bytes(kNameSize));
    for (QByteArray& n : h.names)
        n = FieldBytes(in.Bytes(kNameSize));
    in.Skip(kSlots * kNameSize); // remarks
    // settings block
    in.Skip(8 + 8 + 1 + 1);
    h.nImpoundLevel = in.I32();
    in.Skip(3 * 2);
    h.nThickRule = in.I16();
    in.Skip(5 * 2 + 4);
    h.nRound = in.I16();
    h.nSliceWidth = in.I16();
    h.nNU = in.I16();
    if (layout == 1) {
        for (auto& v : h.aRatio)
            v = in.I16();
        for (auto& v : h.aElev)
            v = in.I32();
        for (auto& v : h.aLen2)
            v = in.I32();
        for (auto& v : h.aLen3)
            v = in.I32();
        in.Skip(5 * 8);
        for (auto& v : h.aCode1)
            v = in.I16();
        for (auto& v : h.aCode2)
            v = in.I16();
        in.Skip(8);
        h.nFsDigits = in.I16();
        in.Skip(90);
    } else {
        in.Skip(92);
    }
    // Each case record takes 192 bytes: twelve doubles 96, the count 2, then 16 skipped, dKh 8, 16
    // skipped, dPlanFsQuake 8 and 46 skipped.
    for (DosCaseRecord& r : rec) {
        r.dGammaUpper = in.F64();
        r.dGammaLower = in.F64();
        r.dGammaW = in.F64();
        r.dSpecC[0] = in.F64();
        r.dSpecC[1] = in.F64();
        r.dSpecTan[0] = in.F64();
        r.dSpecTan[1] = in.F64();
        r.dFs = in.F64();
        r.dBackC = in.F64();
        r.dBackFai = in.F64();
        r.dPlanFs = in.F64();
        r.dPr = in.F64();
        r.nCount = in.I16();
        in.Skip(2 * 2 + 2 + 2 + 8);
        r.dKh = in.F64();
        in.Skip(8 + 8);
        r.dPlanFsQuake = in.F64();
        in.Skip(8 + 24 + 14);
    }
    if (!in.Ok())
        return false;
    // Only values a saved site can hold again: display digits 0-9 and finite case values. A file
    // beyond them is refused, so that an import never makes a site the program will not reopen.
    if (layout == 1 && (h.nFsDigits < 0 || h.nFsDigits > 9))
        return false;
    for (const DosCaseRecord& r : rec) {
        const double values[] = {r.dGammaUpper, r.dGammaLower, r.dGammaW, r.dSpecC[0],   r.dSpecC[1],
                                 r.dSpecTan[0], r.dSpecTan[1], r.dFs,     r.dBackC,      r.dBackFai,
                                 r.dPlanFs,     r.dPr,         r.dKh,     r.dPlanFsQuake};
        for (double v : values)
            if (!std::isfinite(v))
                return false;
    }
    points.assign(kSlots, {});
    for (int s = 0; s < kSlots; ++s) {
        const int n = rec[s].nCount;
        // The count comes from the file, so it is checked before resize: a negative one would turn
        // into a huge size.
        if (n < 0 || n > kMaxRecords)
            return false;
        points[s].resize(n);
        for (DosPointRecord& p : points[s]) {
            p.x = in.I32();
            for (auto& v : p.v)
                v = in.I32();
            p.nFlag = in.I16();
            p.nCode = in.I16();
            in.Skip(24);
        }
        // Checked after every slot, so a cut file is refused at the first slot whose rows are
        // incomplete.
        if (!in.Ok())
            return false;
    }
    return true;
}

int DvkDosFile::ReadImage(const QByteArray& bytes) {
    // Everything is parsed into locals and taken over only after success. BuildModel has to
    // precede ApplySettings, which works on the slots and the list that BuildModel creates.
    auto h = std::make_unique<Header>();
    std::array<DosCaseRecord, kSlots> rec;
    std::vector<std::vector<DosPointRecord>> points;
    if (!ParseImage(bytes, *h, rec, points))
        return 0;
    m_nLayout = std::memcmp(bytes.constData(), kMagicLarge, kMagicSize) == 0 ? 1 : 2;
    m_aRec = rec;
    m_pHeader = std::move(h);
    BuildModel(*m_pHeader, points);
    ApplySettings(*m_pHeader);
    return 1;
}

void DvkDosFile::SetSlipStyles(CSpSlideFace* face) {
    const int n = face->GetSize();
    // keep the strength types set from the point records while the styles start at 0
    std::vector<int> types(n);
    for (int i = 0; i < n; ++i)
        types[i] = face->GetStrengthType(i);
    face->SetStrengthSize(n);
    for (int i = 0; i < n; ++i) {
        face->SetStyle(i, 0);
        face->SetStrengthType(i, types[i]);
    }
    int i = 0;
    while (i < n - 1) {
        const bool here = face->GetAt(i)->GetFlag() == 2;
        const bool next = face->GetAt(i + 1)->GetFlag() == 2;
        // Two flagged neighbours form one curve segment, style 1 on its first point, and both are
        // used up: four flagged points in a row give styles 1, 0, 1, 0.
        if (here && next) {
            face->SetStyle(i, 1);
            i += 2;
        } else if (here) {
            // A flagged point without a flagged successor gets its style by position: 2 as the
            // first point, 3 as the last but one, 4 in between. The final point is never visited
            // and keeps style 0.
            face->SetStyle(i, i == 0 ? 2 : (i + 1 == n - 1 ? 3 : 4));
            ++i;
        } else {
            ++i;
        }
    }
}

// Makes equal names distinct by counting the earlier used slots with the same base name: A, A, an
// empty name, A become A, A(2), 無名, A(3). Empty slots are not counted and get an empty string.
std::array<QString, DvkDosFile::kSlots> DvkDosFile::MakeCaseNames(const std::array<QString, kSlots>& names,
                                                                  const std::array<bool, kSlots>& empty) {
    std::array<QString, kSlots> base, out;
    for (int i = 0; i < kSlots; ++i)
        if (!empty[i])
            base[i] = names[i].isEmpty() ? QStringLiteral("無名") : names[i];
    for (int i = 0; i < kSlots; ++i) {
        if (empty[i])
            continue;
        int k = 0;
        for (int j = 0; j < i; ++j)
            k += !empty[j] && base[j] == base[i];
        out[i] = k == 0 ? base[i] : base[i] + QStringLiteral("(%1)").arg(k + 1);
    }
    return out;
}

// Creates a new condition list with two strata and rebuilds all slots from the rows. The list
// takes over the shapes it accepts. It reads m_aRec, which ReadImage must have set before.
void DvkDosFile::BuildModel(const Header& h, const std::vector<std::vector<DosPointRecord>>& points) {
    m_pOwnList = std::make_unique<CConditionList>(FALSE);
    m_pList = m_pOwnList.get();
    CConditionList* list = m_pList;
    list->m_strLineName = Cp932::ToUnicode(h.lineName);

    auto* upper = new CStratumProp;
    upper->SetStraProp_BasicSet(QStringLiteral("地層１"), RGB(180, 180, 180));
    list->AddStratumProp(upper);
    auto* lower = new CStratumProp;
    lower->SetStraProp_BasicSet(QStringLiteral("地層２"), RGB(125, 255, 125));
    list->AddStratumProp(lower);

    // These values exist in every case record of the file but once in the list, so slot 0 supplies
    // them. 999.0 stands for no value and keeps the list's default; a tangent of 1.0 becomes 45
    // degrees.
    for (int t = 0; t < 2; ++t) {
        if (m_aRec[0].dSpecC[t] != 999.0)
            list->m_dSpecC[t] = ToSite(m_aRec[0].dSpecC[t]);
        if (m_aRec[0].dSpecTan[t] != 999.0)
            list->m_dSpecFai[t] = std::atan(m_aRec[0].dSpecTan[t]) / DVK_PI * 180.0;
    }
    list->Add(new CSpStratumLine);

    double top = -100000.0, bottom = 100000.0, right = -100000.0, left = 100000.0;
    bool anyRecords = false;
    const std::array<QString, kSlots> rawNames = [&] {
        std::array<QString, kSlots> n;
        for (int i = 0; i < kSlots; ++i)
            n[i] = Cp932::ToUnicode(h.names[i]);
        return n;
    }();

    for (int s = 0; s < kSlots; ++s) {
        CCase& cs = m_aSlots[s];
        cs = CCase();
        cs.Init(list);
        const auto& recs = points[s];
        m_aEmpty[s] = recs.empty();
        if (recs.empty())
            continue;
        anyRecords = true;
        auto* topo = new CSpTopograph;
        // The stratum line never enters the list; it only divides the polygons below and is freed
        // with the slot.
        auto strat = std::make_unique<CSpStratumLine>();
        auto* water = new CSpWaterLevel;
        auto* slip = new CSpSlideFace;

        // The x range in which rows have a topography height; without such rows least stays above
        // greatest.
        int32_t least = INT32_MAX, greatest = INT32_MIN;
        for (const DosPointRecord& r : recs)
            if (r.v[0] != DosPointRecord::kNone) {
                least = std::min(least, r.x);
                greatest = std::max(greatest, r.x);
            }
        if (least <= greatest) {
            left = least / 1000.0;
            right = greatest / 1000.0;
        }
        for (const DosPointRecord& r : recs) {
            const double x = r.x / 1000.0;
            left = std::min(left, x);
            right = std::max(right, x);
            auto v = r.v;
            // A row outside that range has no topography height, so its stratum height moves to
            // the topography and the stratum column becomes empty. In a slot without topography
            // heights, this can turn the whole stratum line into the topography.
            if (v[1] != DosPointRecord::kNone && v[0] < v[1] && (r.x < least || r.x > greatest))
                std::swap(v[0], v[1]);
            CShape* lines[4] = {topo, strat.get(), water, slip};
            for (int c = 0; c < 4; ++c) {
                if (v[c] == DosPointRecord::kNone)
                    continue;
                const int at = lines[c]->Add(x, v[c] / 1000.0);
                if (c == 3) {
                    // SetSlipStyles later reads these flags to find the curve segments.
                    slip->GetAt(at)->SetFlag(r.nFlag);
                    slip->SetStrengthType(at, DosCodeToStrengthType(r.nCode));
                }
            }
        }
        for (const CShape* line : {static_cast<CShape*>(topo), static_cast<CShape*>(strat.get()),
                                   static_cast<CShape*>(water), static_cast<CShape*>(slip)}) {
            if (line->GetSize() == 0)
                continue;
            top = std::max(top, line->Top().y);
            bottom = std::min(bottom, line->Bottom().y);
        }

        // a shape equal to an earlier slot's is shared; true when the new shape was added
        auto registerShape = [&](CShape* shape, int kind) {
            // Takes over the shape in every case: an empty or repeated one is deleted here, so the
            // caller may go on using its pointer only after true.
            if (shape->GetSize() == 0) {
                delete shape;
                return false;
            }
            int index = list->FindSameCoord(shape);
            const bool added = index < 0;
            if (added)
                index = list->Add(shape);
            else
                delete shape;
            // Add may have lengthened the list, so the case is adjusted to it before the index is
            // made active.
            cs.AdjustDatasize(list);
            cs.SetActive(kind, index, TRUE);
            cs.SetVisible(TRUE, kind, index);
            return added;
        };
        const bool topoAdded = registerShape(topo, SHAPE_TOPOGRAPH);
        registerShape(water, SHAPE_WATERLEVEL);
        // Has to come before the registration, which may delete slip.
        SetSlipStyles(slip);
        registerShape(slip, SHAPE_SLIDEFACE);
        // Without a new shape topo is already deleted; a shared topography keeps the polygons made
        // for the earlier slot.
        if (!topoAdded)
            continue;

        // stratum polygons under the topography, split by the slot's stratum line
        const double polyBottom = DosFloor10(bottom);
        CShapeArray lines;
        lines.Add(topo);
        const bool useStrat = strat->GetSize() >= 2;
        if (useStrat) {
            // A stratum line that ends inside the topography is led straight down to the polygon
            // bottom at that end. With topography from 0 to 100 and a line from 20 to 100, only
            // the left end gets such a point, at x 20.
            if (topo->Left().x < strat->Left().x)
                strat->InsertAt(0, new CDPoint(strat->Left().x, polyBottom));
            if (strat->Right().x < topo->Right().x)
                strat->Add(strat->Right().x, polyBottom);
            lines.Add(strat.get());
        }
        CShapeArray* polys = lines.CreatePolygon(polyBottom);
        if (polys) {
            for (int i = 0; i < polys->GetSize(); ++i) {
                auto* poly = dynamic_cast<CSpStratum*>(polys->GetAt(i));
                if (!poly)
                    continue;
                bool isLower = false;
                if (useStrat) {
                    const CDPoint p = poly->CalcInnerPoint();
                    const double yT = topo->GetY(p.x);
                    const double yS = strat->GetY(p.x);
                    // The polygon is judged by one inner point. With topography at 30 and the
                    // stratum line at 20, a point at 15 is lower and one at 25 is upper; where the
                    // line has no height, the polygon counts as lower.
                    isLower = yS == DVK_NODATA || (p.y < yT && p.y < yS);
                }
                poly->SetPropPtr(isLower ? lower : upper);
                // The IDs follow the order in which the two strata were added to the list: upper
                // 0, lower 1.
                poly->SetPropID(isLower ? 1 : 0);
            }
        }
        topo->SetPolyArray(polys);
    }
    // Later slots may have added shapes after an earlier case was adjusted, so every case is
    // fitted to the final list.
    for (CCase& cs : m_aSlots)
        cs.AdjustDatasize(list);

    const std::array<QString, kSlots> finalNames = MakeCaseNames(rawNames, m_aEmpty);
    for (int s = 0; s < kSlots; ++s)
        if (!m_aEmpty[s])
            m_aSlots[s].SetCaseName(finalNames[s]);

    // Without rows the limits still hold their start values and must not reach the list.
    if (anyRecords) {
        list->m_dXmin = DosFloor10(left);
        list->m_dXmax = DosCeil10(right);
        list->m_dYmax = DosCeil10(top);
        list->m_dYmin = DosFloor10(bottom);
    }
}

void DvkDosFile::ApplySettings(const Header& h) {
    // The file's rule is the reverse of the program's: 0 stands for HMax 1, anything else for 0.
    // BuildRecords turns it back the same way.
    CConditionList::SetHMax(h.nThickRule == 0 ? 1 : 0);
    CUnitFilter::EnableRoundValue(1);
    CUnitFilter::SetRoundType(h.nRound == 1 ? 1 : 2);
    CUnitFilter::SetValidPr(2);
    CUnitFilter::SetValidFAI(2);
    CSliceList::m_bEnRegDist = h.nSliceWidth != 0;
    CSliceList::m_regDist = h.nSliceWidth / 1000.0;
    CCase::SetNU0(h.nNU);
    if (m_nLayout == 1) {
        for (int i = 0; i < 5; ++i) {
            CTansuiDosStage& st = m_aStages[i];
            st.dElevation = h.aElev[i] / 1000.0;
            st.nCode1 = h.aCode1[i];
            st.nCode2 = h.aCode2[i];
            // The first stage has no dLength2 and the last has neither dLength3 nor a ratio of its
            // own, so four file values serve five stages: aLen2[0] belongs to stage 2, while
            // aLen3[0] belongs to stage 1.
            st.dLength2 = i > 0 ? h.aLen2[i - 1] / 1000.0 : 0.0;
            st.dLength3 = i < 4 ? h.aLen3[i] / 1000.0 : 0.0;
            st.dRatio = i < 4 ? h.aRatio[i] : 50.0;
        }
        CUnitFilter::SetValidFs(h.nFsDigits);
    }
    for (int s = 0; s < kSlots; ++s) {
        CDosfileStruct records;
        // Used purely as a test here: a slot that had rows but ended up without an active
        // topography becomes empty.
        if (!records.Build(m_pList, &m_aSlots[s], nullptr))
            m_aEmpty[s] = true;
        if (m_aEmpty[s])
            continue;
        const DosCaseRecord& r = m_aRec[s];
        // The value is static in CCase, so the one from the last used slot remains.
        CCase::SetGanmaW(ToSite(r.dGammaW));
        CCase& cs = m_aSlots[s];
        cs.m_dAssumeFs = OrMissing(r.dFs, -10.0);
        // The marker is compared before the unit conversion, since a scaled -1.0 would no longer
        // be recognised; the same holds for dPr below.
        cs.m_dC = r.dBackC == -1.0 ? DVK_NODATA : ToSite(r.dBackC);
        cs.m_dFai = OrMissing(r.dBackFai, -1.0);
        cs.m_dPlanFs = r.dPlanFs;
        cs.m_dPlanFsQuake = r.dPlanFsQuake;
        cs.m_dKh = OrMissing(r.dKh, -1.0);
        cs.m_dPr = cs.m_dPrQuake = r.dPr == -1000.0 ? DVK_NODATA : ToSite(r.dPr);
    }
}

int DvkDosFile::ReadFile(const char* path) {
    return ReadFile(path ? QString::fromLocal8Bit(path) : QString());
}

int DvkDosFile::ReadFile(const QString& path) {
    QString file = path;
    if (file.isEmpty()) {
        if (!s_pfnPathDialog)
            return 0;
        // A cancelled dialog ends without a message, unlike a file that cannot be read.
        file = s_pfnPathDialog(false, s_strDosPath);
        if (file.isEmpty())
            return 0;
    }
    QFile f(file);
    // the largest image: large header, ten full slots
    constexpr qint64 kMaxSize = 1216 + kSlots * 192 + kSlots * kMaxRecords * kRecordSize;
    // Reading stops at the size limit, so a huge file is never loaded as a whole.
    if (!f.open(QIODevice::ReadOnly) || !ReadImage(f.read(kMaxSize))) {
        AfxMessageBox(kReadError);
        return 0;
    }
    // Remembered only after success; ImportDosFile takes the new site's path from here.
    s_strDosPath = file;
    return 1;
}

void DvkDosFile::InitRecords(Header& h) {
    h = Header();
    m_aRec.fill(DosCaseRecord());
}

bool DvkDosFile::BuildRecords(Header& h) {
    // Resets header and records first, so nothing from an earlier read or write is carried into
    // this file.
    InitRecords(h);
    m_strOverfull.clear();
    if (!m_pList)
        return false;
    h.lineName = DosCutName(m_pList->m_strLineName);
    for (int s = 0; s < kSlots; ++s) {
        if (m_aEmpty[s])
            continue;
        const CCase& cs = m_aSlots[s];
        h.names[s] = DosCutName(cs.GetCaseName());
        // The header has one impound level for all cases; if several slots have one, the last is
        // written.
        if (cs.m_bImpound && IsValidValue(cs.m_dImpoundLevel))
            h.nImpoundLevel = DosToMm(cs.m_dImpoundLevel);
    }
    h.nThickRule = CConditionList::GetHMax() != 1 ? 1 : 0;
    h.nRound = CUnitFilter::GetRoundType() == 1 ? 1 : 0;
    // The width is stored in millimetres in 16 bits, so it ends at 32767, about 32.8 m; 0 means
    // that no regular width is set.
    h.nSliceWidth = CSliceList::m_bEnRegDist ? ClampI16(DosToMm(CSliceList::m_regDist)) : 0;
    h.nNU = ClampI16(CCase::GetNU0());
    for (int i = 0; i < 5; ++i) {
        const CTansuiDosStage& st = m_aStages[i];
        if (i < 4) {
            h.aRatio[i] = ClampI16(std::llround(st.dRatio));
            h.aLen2[i] = DosToMm(m_aStages[i + 1].dLength2);
            h.aLen3[i] = DosToMm(st.dLength3);
        }
        // A stage without an elevation keeps the header defaults for elevation and codes.
        if (IsValidValue(st.dElevation)) {
            h.aElev[i] = DosToMm(st.dElevation);
            h.aCode1[i] = ClampI16(st.nCode1);
            h.aCode2[i] = ClampI16(st.nCode2);
        }
    }
    h.nFsDigits = ClampI16(CUnitFilter::ValidDigit(13));

    for (int s = 0; s < kSlots; ++s) {
        // Empty slots get the unit weights and strength values too, because BuildModel takes the
        // latter from slot 0 whether or not it is used.
        DosCaseRecord& r = m_aRec[s];
        r.dGammaUpper = m_dGammaUpper;
        r.dGammaLower = m_dGammaLower;
        r.dGammaW = ToFile(CCase::GetGanmaW());
        for (int t = 0; t < 2; ++t) {
            if (IsValidValue(m_pList->m_dSpecC[t]))
                r.dSpecC[t] = ToFile(m_pList->m_dSpecC[t]);
            if (IsValidValue(m_pList->m_dSpecFai[t]))
                r.dSpecTan[t] = std::tan(m_pList->m_dSpecFai[t] * DVK_PI / 180.0);
        }
        CDosfileStruct records;
        if (m_aEmpty[s] || !records.Build(m_pList, &m_aSlots[s], m_pLowerProp))
            continue;
        // Merged rows are counted, not the points of one line: a topography of 150 points and a
        // water level with 60 other x values make 210. The name kept here lets ExportDosFile
        // report the case.
        if (records.GetSize() > kMaxRecords) {
            m_strOverfull = m_aSlots[s].GetCaseName();
            return false;
        }
        const CCase& cs = m_aSlots[s];
        // A missing value leaves the default of the record in place.
        auto put = [](double& field, double v) {
            if (IsValidValue(v))
                field = v;
        };
        put(r.dFs, cs.m_dFs);
        if (IsValidValue(cs.m_dC))
            r.dBackC = ToFile(cs.m_dC);
        put(r.dBackFai, cs.m_dFai);
        put(r.dPlanFs, cs.m_dPlanFs);
        if (IsValidValue(cs.m_dPr))
            r.dPr = ToFile(cs.m_dPr);
        r.nCount = static_cast<int16_t>(records.GetSize());
        put(r.dKh, cs.m_dKh);
        put(r.dPlanFsQuake, cs.m_dPlanFsQuake);
    }
    return true;
}

// Returns the whole file as bytes, always in the large layout, or an empty array when BuildRecords
// refuses. Each write has to match a read or skip of the same size in ParseImage; changing one
// side alone shifts everything behind it.
QByteArray DvkDosFile::WriteImage() {
    Header& h = *m_pHeader;
    if (!BuildRecords(h))
        return {};
    QByteArray out;
    Writer w(&out);
    w.Bytes(QByteArray(kMagicLarge, kMagicSize), kMagicSize);
    w.Bytes(h.lineName, kNameSize);
    for (const QByteArray& n : h.names)
        w.Bytes(n, kNameSize);
    w.Zero(kSlots * kNameSize);
    // From here up to the next header field come fixed values for fields that ParseImage skips, 18
    // bytes in all.
    w.F64(-1.0);
    w.F64(-1.0);
    w.U8(0);
    w.U8(0);
    w.I32(h.nImpoundLevel);
    for (int i = 0; i < 3; ++i)
        w.I16(0);
    w.I16(h.nThickRule);
    for (int i = 0; i < 5; ++i)
        w.I16(1);
    w.Zero(4);
    w.I16(h.nRound);
    w.I16(h.nSliceWidth);
    w.I16(h.nNU);
    for (auto v : h.aRatio)
        w.I16(v);
    for (auto v : h.aElev)
        w.I32(v);
    for (auto v : h.aLen2)
        w.I32(v);
    for (auto v : h.aLen3)
        w.I32(v);
    w.Zero(5 * 8);
    for (auto v : h.aCode1)
        w.I16(v);
    for (auto v : h.aCode2)
        w.I16(v);
    w.Zero(8);
    w.I16(h.nFsDigits);
    w.Zero(90);
    for (const DosCaseRecord& r : m_aRec) {
        for (double v : {r.dGammaUpper, r.dGammaLower, r.dGammaW, r.dSpecC[0], r.dSpecC[1], r.dSpecTan[0],
                         r.dSpecTan[1], r.dFs, r.dBackC, r.dBackFai, r.dPlanFs, r.dPr})
            w.F64(v);
        // The count is followed by fixed values that bring the record to the 192 bytes ParseImage
        // expects.
        w.I16(r.nCount);
        w.I16(-1);
        w.I16(-1);
        w.Zero(2);
        w.I16(1);
        w.F64(1.0);
        w.F64(r.dKh);
        w.F64(0.16);
        w.F64(0.08);
        w.F64(r.dPlanFsQuake);
        w.F64(-1000.0);
        w.Zero(24 + 14);
    }
    std::array<DosPointRecord, kMaxRecords> buffer;
    for (int s = 0; s < kSlots; ++s) {
        CDosfileStruct records;
        // The rows are built again with the same condition and lower layer as in BuildRecords, so
        // their number equals the count already written. If the two differed, the rows of all
        // later slots would be read from wrong offsets.
        if (m_aEmpty[s] || !records.Build(m_pList, &m_aSlots[s], m_pLowerProp))
            continue;
        // Cannot be -1, since BuildRecords has already refused a case with more than kMaxRecords
        // rows.
        const int n = records.CopyTo(buffer.data(), kMaxRecords);
        for (int i = 0; i < n; ++i) {
            const DosPointRecord& p = buffer[i];
            w.I32(p.x);
            for (auto v : p.v)
                w.I32(v);
            w.I16(p.nFlag);
            w.I16(p.nCode);
            w.Zero(24);
        }
    }
    return out;
}

int DvkDosFile::WriteFile(const QString& path) {
    const QByteArray image = WriteImage();
    // An empty image means refusal, so no file is touched and the remembered path stays.
    if (image.isEmpty())
        return 0;
    s_strDosPath = path;
    // a failed write leaves the file that stood at the name as it was
    return CAtomicFile::WriteAll(path, image) ? 1 : 0;
}

int DvkDosFile::WriteFile() {
    if (!s_pfnPathDialog || !m_pList)
        return 0;
    const QString path = s_pfnPathDialog(true, s_strDosPath);
    if (path.isEmpty())
        return 0;
    // Choices from an earlier export are reset. With a single stratum there is nothing to choose,
    // so no lower layer and 1.8 for both weights are used; with more, the option dialog decides
    // and cancelling it writes nothing.
    m_pLowerProp = nullptr;
    m_dGammaUpper = m_dGammaLower = 1.8;
    if (m_pList->GetStratumPropSize() > 1) {
        if (!s_pfnOptionDialog ||
            s_pfnOptionDialog(*m_pList, m_pLowerProp, m_dGammaUpper, m_dGammaLower) != IDOK)
            return 0;
    }
    return WriteFile(path);
}
