#include "OoxmlPackage.h"

#include "AtomicFile.h"
#include "RegularFile.h"

#include <QtCore/QFile>
#include <QtCore/QSet>

#include <zip.h>

#include <algorithm>
#include <sstream>

namespace ooxml {

namespace {

QString ZipErrorText(zip_error_t* error) { return QString::fromUtf8(zip_error_strerror(error)); }

void SetError(QString* pError, const QString& text) {
    if (pError)
        *pError = text;
}

}  // namespace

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
    const QByteArray bytes = file.read(kMaxPackageBytes + 1);
    if (bytes.size() > kMaxPackageBytes) {
        SetError(pError, QStringLiteral("the file is larger than %1 MB").arg(kMaxPackageBytes >> 20));
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        SetError(pError, ZipErrorText(&error));
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    // A part's size is what its entry claims: it is held to what the archive's bytes can expand
    // to (deflate packs at most about 1:1032) and to the package limit before anything is allocated.
    const zip_uint64_t bound = std::min<zip_uint64_t>(zip_uint64_t(kMaxPackageBytes),
                                                      zip_uint64_t(bytes.size()) * 1100 + 1024);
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
        if (name.endsWith(QLatin1Char('/')))
            continue;  // folder entry
        // part names do not differ by case alone
        if (names.contains(name.toLower())) {
            fault = QStringLiteral("the archive holds two parts named %1").arg(name);
            break;
        }
        names.insert(name.toLower());
        if (st.size > bound || st.size > bound - total) {
            fault = QStringLiteral("part %1 claims %2 bytes, more than the archive can hold").arg(name).arg(st.size);
            break;
        }
        total += st.size;
        QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        zip_file_t* entry = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!entry || zip_fread(entry, data.data(), st.size) != static_cast<zip_int64_t>(st.size))
            fault = QStringLiteral("part %1 cannot be read: %2").arg(name, QString::fromUtf8(zip_strerror(archive)));
        if (entry) {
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
    zip_discard(archive);
    return fault.isEmpty();
}

QByteArray CPackage::ToZip(QString* pError) const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        SetError(pError, ZipErrorText(&error));
        if (target)
            zip_source_free(target);
        zip_error_fini(&error);
        return {};
    }
    zip_error_fini(&error);
    // Keep the target alive after zip_close so its bytes can be read back.
    zip_source_keep(target);
    bool ok = true;
    for (const auto& [name, data] : m_parts) {
        // libzip reads the buffers at zip_close; m_parts outlives that call.
        zip_source_t* part = zip_source_buffer(archive, data.constData(), data.size(), 0);
        if (!part || zip_file_add(archive, name.toUtf8().constData(), part, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (part)
                zip_source_free(part);
            ok = false;
            break;
        }
    }
    if (!ok || zip_close(archive) != 0) {
        SetError(pError, QString::fromUtf8(zip_strerror(archive)));
        zip_discard(archive);
        zip_source_free(target);
        return {};
    }
    QByteArray result;
    zip_stat_t st;
    if (zip_source_stat(target, &st) == 0 && zip_source_open(target) == 0) {
        result.resize(static_cast<qsizetype>(st.size));
        if (zip_source_read(target, result.data(), st.size) != static_cast<zip_int64_t>(st.size))
            result.clear();
        zip_source_close(target);
    }
    zip_source_free(target);
    if (result.isEmpty())
        SetError(pError, QStringLiteral("zip archive could not be read back"));
    return result;
}

bool CPackage::Save(const QString& path, QString* pError) const {
    QString error;
    const QByteArray zip = ToZip(&error);
    if (zip.isEmpty() || !CAtomicFile::WriteAll(path, zip, &error)) {
        SetError(pError, error);
        return false;
    }
    return true;
}

const QByteArray* CPackage::Find(const QString& name) const {
    for (const auto& part : m_parts)
        if (part.first == name)
            return &part.second;
    return nullptr;
}

QByteArray CPackage::Part(const QString& name) const {
    const QByteArray* data = Find(name);
    return data ? *data : QByteArray();
}

void CPackage::SetPart(const QString& name, const QByteArray& data) {
    for (auto& part : m_parts)
        if (part.first == name) {
            part.second = data;
            return;
        }
    m_parts.emplace_back(name, data);
}

bool ParseXml(const QByteArray& data, pugi::xml_document& doc) {
    return static_cast<bool>(doc.load_buffer(data.constData(), data.size(),
                                             pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration,
                                             pugi::encoding_utf8));
}

QByteArray SaveXml(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

QString AddRelationship(pugi::xml_document& rels, const QString& type, const QString& target) {
    pugi::xml_node root = rels.child("Relationships");
    if (!root) {
        root = rels.append_child("Relationships");
        root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
    }
    int next = 1;
    for (pugi::xml_node rel : root.children("Relationship")) {
        const QString id = ToQString(rel.attribute("Id").value());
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

void EnsureDefaultContentType(pugi::xml_document& types, const QString& extension, const QString& contentType) {
    pugi::xml_node root = types.child("Types");
    const std::string ext = ToUtf8(extension);
    for (pugi::xml_node def : root.children("Default"))
        if (ext == def.attribute("Extension").value())
            return;
    pugi::xml_node def = root.prepend_child("Default");
    def.append_attribute("Extension") = ext.c_str();
    def.append_attribute("ContentType") = ToUtf8(contentType).c_str();
}

}  // namespace ooxml
