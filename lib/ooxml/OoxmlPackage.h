// The parts of an Office Open XML package (.docx, .xlsx): read from and written to a zip archive,
// with the XML helpers the writers share.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <pugixml.hpp>

#include <utility>
#include <vector>

namespace ooxml {

// The package's parts in archive order; part names use "/" and no leading slash.
class CPackage {
public:
    // The largest package read, and the most its parts may expand to.
    static constexpr qint64 kMaxPackageBytes = qint64(256) << 20;

    // Reads every part of the archive; false with the reason in *pError when it is not a readable
    // zip, holds two parts of one name or claims more bytes than it can hold.
    bool Read(const QString& path, QString* pError = nullptr);
    // The archive bytes; an empty array (reason in *pError) when the zip could not be built.
    QByteArray ToZip(QString* pError = nullptr) const;
    // Writes the archive to the path in one step (the old file stays untouched on failure); false
    // with the reason in *pError.
    bool Save(const QString& path, QString* pError = nullptr) const;

    bool Contains(const QString& name) const { return Find(name) != nullptr; }
    // The part's bytes, empty when missing.
    QByteArray Part(const QString& name) const;
    // Replaces the part or appends it at the end.
    void SetPart(const QString& name, const QByteArray& data);
    const std::vector<std::pair<QString, QByteArray>>& Parts() const { return m_parts; }
    void Clear() { m_parts.clear(); }

private:
    const QByteArray* Find(const QString& name) const;
    std::vector<std::pair<QString, QByteArray>> m_parts;
};

// Parses XML bytes; false when they are not well-formed.
bool ParseXml(const QByteArray& data, pugi::xml_document& doc);
// Serialises with an XML declaration, UTF-8, no indentation (whitespace in text runs is kept).
QByteArray SaveXml(const pugi::xml_document& doc);
// The same, leaving out one top-level node of the document (one it keeps for itself).
QByteArray SaveXml(const pugi::xml_document& doc, pugi::xml_node leaveOut);
// The same, the children of `split` (an element of the document) serialised on several threads: the text
// is the same as from one thread. The document is rearranged while it is written and put back.
QByteArray SaveXml(pugi::xml_document& doc, pugi::xml_node leaveOut, pugi::xml_node split);

inline QString ToQString(const pugi::char_t* text) {
    return QString::fromUtf8(text);
}
inline std::string ToUtf8(const QString& text) {
    return text.toStdString();
}

// Adds a relationship of the given type and target to a .rels part and returns its new id
// ("rId" + a number not used yet).
QString AddRelationship(pugi::xml_document& rels, const QString& type, const QString& target);
// Makes sure [Content_Types].xml has a Default entry for the extension.
void EnsureDefaultContentType(pugi::xml_document& types, const QString& extension,
                              const QString& contentType);

} // namespace ooxml
