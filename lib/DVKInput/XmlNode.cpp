#include "XmlNode.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace {
constexpr int kMaxDepth = 256;
}

void CXmlNode::SetTag(const QString& tag, int containerFlag) {
    m_strTag = tag;
    m_bContainer = containerFlag;
}

CXmlNode* CXmlNode::AddChildNode(const QString& tag, int flag, const QString& text) {
    m_bContainer = 1;
    m_aChildren.push_back(std::make_unique<CXmlNode>(tag, flag, text));
    return m_aChildren.back().get();
}

const CXmlNode* CXmlNode::FindChild(const QString& tag) const {
    for (const auto& c : m_aChildren)
        if (c->m_strTag == tag)
            return c.get();
    return nullptr;
}

CXmlNode* CXmlNode::FindData(const QString& tag, QString& text) {
    if (m_strTag == tag) {
        text = m_strText;
        return this;
    }
    for (auto& c : m_aChildren)
        if (CXmlNode* n = c->FindData(tag, text))
            return n;
    return nullptr;
}

void CXmlNode::Write(QXmlStreamWriter& w) const {
    if (m_aChildren.empty() && !m_bContainer) {
        w.writeTextElement(m_strTag, m_strText);
        return;
    }
    w.writeStartElement(m_strTag);
    if (!m_strText.isEmpty() && m_aChildren.empty())
        w.writeCharacters(m_strText);
    for (const auto& c : m_aChildren)
        c->Write(w);
    w.writeEndElement();
}

BOOL CXmlNode::FileSave(const QString& path) const {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return FALSE;
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    Write(w);
    w.writeEndDocument();
    return f.commit() ? TRUE : FALSE;
}

bool CXmlNode::Read(QXmlStreamReader& r, int depth) {
    if (depth > kMaxDepth)
        return false;
    m_strTag = r.name().toString();
    QString text;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            m_bContainer = 1;
            auto child = std::make_unique<CXmlNode>();
            if (!child->Read(r, depth + 1))
                return false;
            m_aChildren.push_back(std::move(child));
        } else if (r.isCharacters()) {
            text += r.text();
        } else if (r.isEndElement()) {
            m_strText = m_aChildren.empty() ? text : text.trimmed();
            return true;
        }
    }
    return false;
}

BOOL CXmlNode::OpenXml(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FALSE;
    QXmlStreamReader r(&f);
    while (!r.atEnd() && !r.isStartElement())
        r.readNext();
    if (!r.isStartElement())
        return FALSE;
    CXmlNode root;
    if (!root.Read(r, 0) || r.hasError())
        return FALSE;
    m_strTag = root.m_strTag;
    m_bContainer = root.m_bContainer;
    m_strText = root.m_strText;
    m_aChildren.swap(root.m_aChildren);
    return TRUE;
}
