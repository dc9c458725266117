// CXmlNode: a plain XML element tree (tag, text, children in insertion order) written as UTF-8
// with a declaration and two-space indentation.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class QXmlStreamWriter;

class CXmlNode {
public:
    // Limits of every XML file the program reads, applied while reading: a larger, deeper or
    // busier file is refused before its tree is built.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxElements = 200000;

    CXmlNode() = default;
    CXmlNode(const QString& tag, int containerFlag, const QString& text)
        : m_strTag(tag), m_bContainer(containerFlag), m_strText(text) {}

    // Root tag; flag 1 = container.
    void SetTag(const QString& tag, int containerFlag);
    QString GetTag() const { return m_strTag; }
    QString GetText() const { return m_strText; }
    void SetText(const QString& t) { m_strText = t; }
    // Appends a child (flag 1 container, 0 value) and returns it.
    CXmlNode* AddChildNode(const QString& tag, int flag, const QString& text);
    int GetChildCount() const { return static_cast<int>(m_aChildren.size()); }
    const CXmlNode* GetChild(int i) const { return m_aChildren[i].get(); }
    // The first direct child with the tag.
    const CXmlNode* FindChild(const QString& tag) const;
    // The first node with the tag anywhere below (or this node), its text in text; null when none.
    CXmlNode* FindData(const QString& tag, QString& text);

    // Writes the tree in one step (temporary file renamed over the name; a link there is replaced).
    BOOL FileSave(const QString& path) const;
    // Parses a file into this node (its root element). FALSE on a missing, malformed or too large
    // file, or one with a document type declaration or entity references; *pError says why.
    // Leaf text is kept as written, the text of a container trimmed.
    BOOL OpenXml(const QString& path, QString* pError = nullptr);
    // The root element's name, reading no further than its start tag; empty with error set when
    // the file holds none.
    static QString ReadRootTag(const QString& path, QString& error);

private:
    void Write(QXmlStreamWriter& w) const;
    // Reads the file under the limits; rootOnly stops after the root's start tag.
    bool Parse(const QString& path, QString& error, bool rootOnly);

    QString m_strTag;
    int m_bContainer = 0;
    QString m_strText;
    std::vector<std::unique_ptr<CXmlNode>> m_aChildren;
};
