// CXmlNode: a plain XML element tree (tag, text, children in insertion order) written as UTF-8
// with a declaration and two-space indentation.
#pragma once

#include "DvkTypes.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

class CXmlNode {
public:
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

    // Writes the tree, replacing the file atomically.
    BOOL FileSave(const QString& path) const;
    // Parses a file into this node (its root element). FALSE on a missing or malformed file.
    BOOL OpenXml(const QString& path);

private:
    void Write(QXmlStreamWriter& w) const;
    bool Read(QXmlStreamReader& r, int depth);

    QString m_strTag;
    int m_bContainer = 0;
    QString m_strText;
    std::vector<std::unique_ptr<CXmlNode>> m_aChildren;
};
