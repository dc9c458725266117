/*
 * Holds an OOXML package as a list of named parts and moves it between memory and a zip file, with
 * helpers for the XML inside. Read takes the archive apart through libzip under size limits; ToZip
 * builds the archive by hand, each local header and body going to the output while the matching
 * directory entry collects in a second buffer that is appended last. Save writes the finished
 * bytes in one go. The SaveXml variants turn a document back into text, the last one splitting a
 * large element's children across threads.
 */
#include "OoxmlPackage.h"

#include "AtomicFile.h"
#include "RegularFile.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QSet>

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace ooxml {

namespace {

QString ZipErrorText(zip_error_t* error) {
    return QString::fromUtf8(zip_error_strerror(error));
}

// Callers may pass null when they do not want the reason.
void SetError(QString* pError, const QString& text) {
    if (pError)
        *pError = text;
}

} // namespace

// The old parts go first, so after a failed read the package is empty, not unchanged.
bool CPackage::Read(const QString& path, QString* pError) {
    m_parts.clear();
    QFile file;
    QString why;
    if (!OpenRegularFile(file, path, &why)) {
        SetError(pError, why);
        return false;
    }
    if (file.size() > kMaxPackageBytes) {
        SetError(pError, QStringLiteral("the file is larger than %1 MB").arg(kMaxPackageBytes >> 20));
        return false;
    }
    // Asking for one byte beyond the limit reveals a file that grew after its size was checked.
    const QByteArray bytes = file.read(kMaxPackageBytes + 1);
    if (bytes.size() > kMaxPackageBytes) {
        SetError(pError, QStringLiteral("the file is larger than %1 MB").arg(kMaxPackageBytes >> 20));
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the memory here: the archive reads straight from bytes, which must
    // outlive it.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        SetError(pError, ZipErrorText(&error));
        // A successful open hands the source over to the archive; it has to be freed by hand when
        // opening fails.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    // A part's size is what its entry claims: it is held to what the archive's bytes can expand
    // to (deflate packs at most about 1:1032) and to the package limit before anything is allocated.
    const zip_uint64_t bound =
        std::min<zip_uint64_t>(zip_uint64_t(kMaxPackageBytes), zip_uint64_t(bytes.size()) * 1100 + 1024);
    QString fault;
    zip_uint64_t total = 0;
    QSet<QString> names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && fault.isEmpty(); ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0) {
            fault = QString::fromUtf8(zip_strerror(archive));
            break;
        }
        if (!(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
            fault = QStringLiteral("entry %1 has no name or size").arg(i + 1);
            break;
        }
        const QString name = QString::fromUtf8(st.name);
        // Folder entries carry no data, so they are passed over before the name and size checks.
        if (name.endsWith(QLatin1Char('/')))
            continue; // folder entry
        // part names do not differ by case alone
        if (names.contains(name.toLower())) {
            fault = QStringLiteral("the archive holds two parts named %1").arg(name);
            break;
        }
        names.insert(name.toLower());
        // The second test covers the sum over the entries, and the subtraction cannot wrap because
        // total never exceeds bound. A 1000-byte archive has a bound of 1,101,024 bytes; once
        // 1,000,000 are taken, a part claiming 200,000 is refused.
        if (st.size > bound || st.size > bound - total) {
            fault = QStringLiteral("part %1 claims %2 bytes, more than the archive can hold")
                        .arg(name)
                        .arg(st.size);
            break;
        }
        total += st.size;
        // The buffer can start uninitialised because a part is kept only when the read delivers
        // exactly its stated size.
        QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!entry || zip_fread(entry, data.data(), st.size) != static_cast<zip_int64_t>(st.size))
            fault = QStringLiteral("part %1 cannot be read: %2")
                        .arg(name, QString::fromUtf8(zip_strerror(archive)));
        if (entry) {
            // The entry is closed once on either branch. After a good read a failing close counts
            // as damage; after a bad read its result is ignored so that the first fault is the one
            // reported.
            if (fault.isEmpty() && zip_fclose(entry) != 0)
                fault = QStringLiteral("part %1 is damaged").arg(name);
            else if (!fault.isEmpty())
                zip_fclose(entry);
        }
        if (fault.isEmpty())
            m_parts.emplace_back(name, data);
    }
    if (!fault.isEmpty()) {
        SetError(pError, fault);
        m_parts.clear();
    }
    // Discarding closes the archive without writing anything and releases the source before bytes
    // goes away.
    zip_discard(archive);
    return fault.isEmpty();
}

namespace {

// Writes the low bytes of the value, least significant first, whatever the machine's byte order:
// 0x04034b50 in 4 bytes gives 50 4b 03 04.
void PutLE(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// The current local time in the zip's (MS-DOS) date and time fields.
std::pair<quint16, quint16> DosNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // The year has 7 bits counted from 1980, so 2107 is the last that fits.
    const int year = std::clamp(d.year(), 1980, 2107);
    // Seconds are stored in steps of two to fit 5 bits. 13:45:30 becomes 13 * 2048 + 45 * 32 + 15
    // = 28079.
    return {quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2)),
            quint16(((year - 1980) << 9) | (d.month() << 5) | d.day())};
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

} // namespace

// The archive is written here rather than by libzip: libdeflate packs the parts several times faster than
// zlib's best level, for a somewhat larger file. A part that does not shrink is stored.
QByteArray CPackage::ToZip(QString* pError) const {
    // Deflate level: a large report about three times faster than zlib's best, about a quarter larger.
    constexpr int kLevel = 6;
    // The end record counts entries in 16 bits, and 0xffff there is the sign for zip64, which is
    // not written here.
    if (m_parts.size() > 0xfffe) {
        SetError(pError, QStringLiteral("the package has too many parts"));
        return {};
    }
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(kLevel));
    if (!compressor) {
        SetError(pError, QStringLiteral("out of memory"));
        return {};
    }
    const auto [dosTime, dosDate] = DosNow();
    QByteArray out, central, packed;
    int count = 0;
    for (const auto& [name, data] : m_parts) {
        const QByteArray fileName = name.toUtf8();
        const size_t size = size_t(data.size());
        // Name lengths have 16 bits and sizes 32, with 0xffffffff again kept for zip64. The test
        // comes before the narrowing casts below.
        if (fileName.isEmpty() || fileName.size() > 0xffff || size >= 0xffffffffu) {
            SetError(pError, QStringLiteral("part %1 cannot be written to a zip archive").arg(name));
            return {};
        }
        const quint32 crc = libdeflate_crc32(0, data.constData(), size);
        // Deflated only when that saves bytes; the bound of the output makes a larger result fail (0).
        packed.resize(qsizetype(std::max<size_t>(size, 1)));
        // With one byte less room than the input, a 100-byte part is either deflated to 99 bytes
        // or fewer or stored as it is. An empty part skips the compressor, which also keeps size -
        // 1 from wrapping.
        size_t packedSize = size > 0 ? libdeflate_deflate_compress(compressor.get(), data.constData(), size,
                                                                   packed.data(), size - 1)
                                     : 0;
        const bool deflated = packedSize > 0;
        const QByteArray& body = deflated ? packed : data;
        if (!deflated)
            packedSize = size;
        // The offset is taken before the local header is appended, since the directory entry must
        // point at that header's first byte.
        const quint32 offset = quint32(out.size());
        // 30 is the fixed part of a local header: 4 bytes of signature and the 26 of common. The
        // sum is made in 64 bits so that it cannot wrap before the comparison.
        if (quint64(out.size()) + 30 + quint64(fileName.size()) + packedSize >= 0xffffffffu) {
            SetError(pError, QStringLiteral("the package is too large for a zip archive"));
            return {};
        }
        // The fields both headers share: version needed 2.0, UTF-8 names, method, time, CRC, sizes, name.
        QByteArray common;
        PutLE(common, 20, 2);
        PutLE(common, 0x0800, 2);
        PutLE(common, deflated ? 8 : 0, 2);
        PutLE(common, dosTime, 2);
        PutLE(common, dosDate, 2);
        PutLE(common, crc, 4);
        PutLE(common, quint32(packedSize), 4);
        PutLE(common, quint32(size), 4);
        PutLE(common, quint32(fileName.size()), 2);
        PutLE(common, 0, 2); // extra field length

        PutLE(out, 0x04034b50, 4);
        out.append(common);
        out.append(fileName);
        // The packed buffer is as long as the uncompressed part, so the length has to be given;
        // appending the whole array would add leftover bytes.
        out.append(body.constData(), qsizetype(packedSize));

        PutLE(central, 0x02014b50, 4);
        PutLE(central, 0x0314, 2); // made by: Unix, 2.0
        central.append(common);
        PutLE(central, 0, 2);              // comment length
        PutLE(central, 0, 2);              // disk number
        PutLE(central, 0, 2);              // internal attributes
        // The Unix mode belongs in the upper 16 bits, and readers interpret it so because of the
        // maker byte written above.
        PutLE(central, 0100644u << 16, 4); // a regular file, rw-r--r--
        PutLE(central, offset, 4);
        central.append(fileName);
        ++count;
    }
    const quint32 centralOffset = quint32(out.size());
    // 22 is the length of the end record without a comment.
    if (quint64(out.size()) + quint64(central.size()) + 22 >= 0xffffffffu) {
        SetError(pError, QStringLiteral("the package is too large for a zip archive"));
        return {};
    }
    out.append(central);
    PutLE(out, 0x06054b50, 4);
    PutLE(out, 0, 2); // this disk
    PutLE(out, 0, 2); // disk of the central directory
    PutLE(out, quint32(count), 2);
    PutLE(out, quint32(count), 2);
    PutLE(out, quint32(central.size()), 4);
    PutLE(out, centralOffset, 4);
    PutLE(out, 0, 2); // comment length
    return out;
}

bool CPackage::Save(const QString& path, QString* pError) const {
    QString error;
    const QByteArray zip = ToZip(&error);
    // An empty result can stand for failure because even a package without parts yields the
    // 22-byte end record.
    if (zip.isEmpty() || !CAtomicFile::WriteAll(path, zip, &error)) {
        SetError(pError, error);
        return false;
    }
    return true;
}

// The match is exact, including case, and the first hit wins. The pointer leads into the package
// itself, so use it before the parts change.
const QByteArray* CPackage::Find(const QString& name) const {
    for (const auto& part : m_parts)
        if (part.first == name)
            return &part.second;
    return nullptr;
}

// A missing part and an empty one look the same here; Find tells them apart.
QByteArray CPackage::Part(const QString& name) const {
    const QByteArray* data = Find(name);
    return data ? *data : QByteArray();
}

// Replacing keeps the part's place in the list, which is also its order in the written archive; a
// new part goes to the end.
void CPackage::SetPart(const QString& name, const QByteArray& data) {
    for (auto& part : m_parts)
        if (part.first == name) {
            part.second = data;
            return;
        }
    m_parts.emplace_back(name, data);
}

// Whitespace-only text is kept when it is an element's sole child, such as a single space in a
// text run, and dropped between elements. The declaration is kept as a node so that saving brings
// it back. The parser works on its own copy, so data may be released afterwards.
bool ParseXml(const QByteArray& data, pugi::xml_document& doc) {
    return static_cast<bool>(doc.load_buffer(
        data.constData(), data.size(),
        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration, pugi::encoding_utf8));
}

namespace {

// Collects the serialised text straight into an array: a large document is not copied through a
// stream and a string.
struct ByteArrayWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

} // namespace

QByteArray SaveXml(const pugi::xml_document& doc) {
    ByteArrayWriter writer;
    // Raw format adds no indentation or line breaks, which could otherwise become part of the
    // content.
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

namespace {

// The document's text without the given top-level nodes.
QByteArray SaveLeavingOut(const pugi::xml_document& doc, std::initializer_list<pugi::xml_node> leaveOut) {
    // As xml_document::save: the default declaration unless the document has its own.
    ByteArrayWriter writer;
    bool declared = false;
    for (pugi::xml_node child : doc.children())
        declared = declared || child.type() == pugi::node_declaration;
    if (!declared)
        writer.bytes = "<?xml version=\"1.0\"?>";
    // Nodes are compared by identity, not by content, and just the top level is searched. A null
    // node matches nothing, so passing one leaves the document whole.
    for (pugi::xml_node child : doc.children())
        if (std::find(leaveOut.begin(), leaveOut.end(), child) == leaveOut.end())
            child.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

} // namespace

QByteArray SaveXml(const pugi::xml_document& doc, pugi::xml_node leaveOut) {
    return SaveLeavingOut(doc, {leaveOut});
}

// Gives the same text as the two-argument form, but serialises the children of split in parallel.
// The document is rearranged for a moment and then restored, so nothing else may use it during the
// call.
QByteArray SaveXml(pugi::xml_document& doc, pugi::xml_node leaveOut, pugi::xml_node split) {
    // Fewer children than this per thread are not worth a thread.
    constexpr size_t kLeastPerThread = 256;
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node child : split.children())
        children.push_back(child);
    // With 8 cores and 1000 children this is min(8, 8, 3) = 3 threads. Below 512 children the
    // result is under 2 and the plain path is taken.
    const int threads = int(std::min<size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), 8, children.size() / kLeastPerThread}));
    if (threads < 2 || !split.parent())
        return SaveXml(doc, leaveOut);

    // The rest of the document: split moved aside into a top-level node that is left out, and in its
    // place an element of the same name and attributes holding only a marker text.
    static constexpr char kMarker[] = "dvk-children-of-the-split-element-4f1c9a";
    pugi::xml_node stand = split.parent().insert_child_before(split.name(), split);
    for (pugi::xml_attribute a : split.attributes())
        stand.append_copy(a);
    stand.append_child(pugi::node_pcdata).set_value(kMarker);
    pugi::xml_node aside = doc.append_child(pugi::node_element);
    // Moving relinks the node without copying it, so split and the handles gathered in children
    // stay valid.
    aside.append_move(split);
    const QByteArray frame = SaveLeavingOut(doc, {leaveOut, aside});
    stand.parent().insert_move_before(split, stand);
    stand.parent().remove_child(stand);
    doc.remove_child(aside);
    const qsizetype at = frame.indexOf(kMarker);
    // If the document's own text contains the marker, the insertion point is ambiguous. The tree
    // is already restored here, so the plain path can take over.
    if (at < 0 || frame.indexOf(kMarker, at + 1) >= 0)
        return SaveXml(doc, leaveOut);

    // The children in runs of about equal count, several runs a thread so that the threads end together.
    const size_t runs = size_t(threads) * 4;
    std::vector<QByteArray> texts(runs);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter gives a run to a single thread, and that thread writes just its own
        // slot in texts. Printing only reads the tree, so no lock is needed.
        for (size_t i; (i = next.fetch_add(1)) < runs;) {
            ByteArrayWriter writer;
            // The end of one run is computed exactly as the start of the next, so no child is
            // skipped or printed twice. 1000 children in 12 runs start with 0 to 82, then 83 to
            // 165.
            for (size_t j = children.size() * i / runs, e = children.size() * (i + 1) / runs; j < e; ++j)
                children[j].print(writer, "", pugi::format_raw, pugi::encoding_utf8);
            texts[i] = std::move(writer.bytes);
        }
    };
    {
        // Leaving this block joins the threads, which must happen before texts is read. The
        // calling thread works too, hence one fewer in the pool.
        std::vector<std::jthread> pool;
        for (int t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
    }
    // The size of the marker array includes its closing zero, so 1 comes off here and below.
    qsizetype total = frame.size() - qsizetype(sizeof(kMarker) - 1);
    for (const QByteArray& t : texts)
        total += t.size();
    QByteArray out;
    out.reserve(total);
    out.append(frame.constData(), at);
    // Texts are joined by run number, not by finishing order, which restores the order of the
    // children.
    for (const QByteArray& t : texts)
        out.append(t);
    out.append(frame.constData() + at + sizeof(kMarker) - 1,
               frame.size() - at - qsizetype(sizeof(kMarker) - 1));
    return out;
}

// Appends a relationship and returns its id, creating the root element if the document has none.
// The new number is one above the highest in use, so gaps stay unused: rId1 and rId7 lead to rId8.
QString AddRelationship(pugi::xml_document& rels, const QString& type, const QString& target) {
    pugi::xml_node root = rels.child("Relationships");
    if (!root) {
        root = rels.append_child("Relationships");
        root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
    }
    int next = 1;
    for (pugi::xml_node rel : root.children("Relationship")) {
        const QString id = ToQString(rel.attribute("Id").value());
        // A suffix that is not a number converts to 0 and so does not raise the next id.
        if (id.startsWith(QLatin1String("rId")))
            next = std::max(next, id.mid(3).toInt() + 1);
    }
    const QString id = QStringLiteral("rId%1").arg(next);
    pugi::xml_node rel = root.append_child("Relationship");
    rel.append_attribute("Id") = ToUtf8(id).c_str();
    rel.append_attribute("Type") = ToUtf8(type).c_str();
    rel.append_attribute("Target") = ToUtf8(target).c_str();
    return id;
}

void EnsureDefaultContentType(pugi::xml_document& types, const QString& extension,
                              const QString& contentType) {
    pugi::xml_node root = types.child("Types");
    const std::string ext = ToUtf8(extension);
    // An extension that is already registered keeps its content type, even if a different one is
    // asked for.
    for (pugi::xml_node def : root.children("Default"))
        if (ext == def.attribute("Extension").value())
            return;
    // The new entry goes to the front, ahead of any overrides. Without a Types root the null node
    // makes these calls do nothing.
    pugi::xml_node def = root.prepend_child("Default");
    def.append_attribute("Extension") = ext.c_str();
    def.append_attribute("ContentType") = ToUtf8(contentType).c_str();
}

} // namespace ooxml
