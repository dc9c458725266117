/*
 * Holds an XML document as a tree of nodes, each owning its children, and moves it to and from
 * files. Saving walks the tree recursively through Write, while loading runs a streaming reader in
 * Parse that builds the tree with an explicit stack of open elements. OpenXml and ReadRootTag both
 * parse into a temporary root, so a failed load leaves the calling node as it was.
 */
#include "XmlNode.h"

#include "AtomicFile.h"
#include "RegularFile.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

void CXmlNode::SetTag(const QString& tag, int containerFlag) {
    m_strTag = tag;
    m_bContainer = containerFlag;
}

// The returned pointer stays valid when more children are added, because the vector holds owning
// pointers and its growth does not move the nodes. Parse relies on this for its stack.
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

// Searches depth first, starting with this node itself, and stops at the first match. Without a
// match, text is left untouched.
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
    // A childless node flagged as a container still gets start and end tags below. Text of a node
    // that has children is not written.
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
    CAtomicFile f(path);
    if (!f.Open())
        return FALSE;
    QXmlStreamWriter w(f.Device());
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    Write(w);
    w.writeEndDocument();
    // Commit is reached only when the writer reports no error.
    return !w.hasError() && f.Commit() ? TRUE : FALSE;
}

// Fills this node in place and may leave it partly built on failure, so call it on a fresh node.
bool CXmlNode::Parse(const QString& path, QString& error, bool rootOnly) {
    QFile f;
    QString why;
    if (!OpenRegularFile(f, path, &why)) {
        error = QStringLiteral("cannot open %1 (%2)").arg(path, why);
        return false;
    }
    if (f.size() > kMaxFileBytes) {
        error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxFileBytes);
        return false;
    }
    QXmlStreamReader r(&f);
    r.setNamespaceProcessing(false);
    // the open elements with the text gathered for each
    std::vector<std::pair<CXmlNode*, QString>> stack;
    int elements = 0;
    bool haveRoot = false;
    qint64 textBytes = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        // Custom entities are declared in a document type, so refusing it also rules out text that
        // grows by entity expansion.
        case QXmlStreamReader::DTD:
            error = QStringLiteral("document type declarations are not accepted");
            return false;
        case QXmlStreamReader::EntityReference:
            error = QStringLiteral("entity references are not accepted");
            return false;
        case QXmlStreamReader::StartElement: {
            if (++elements > kMaxElements) {
                error = QStringLiteral("more than %1 elements").arg(kMaxElements);
                return false;
            }
            // Tested before the push, so at most kMaxDepth elements are open at once.
            if (static_cast<int>(stack.size()) >= kMaxDepth) {
                error = QStringLiteral("elements nested deeper than %1").arg(kMaxDepth);
                return false;
            }
            // The root element fills this node itself; later ones become children of the innermost
            // open element.
            CXmlNode* n = this;
            if (stack.empty()) {
                if (haveRoot) {
                    error = QStringLiteral("more than one root element");
                    return false;
                }
                haveRoot = true;
            } else {
                n = stack.back().first->AddChildNode(QString(), 0, QString());
            }
            n->m_strTag = r.name().toString();
            stack.emplace_back(n, QString());
            // Only the root's tag is needed here, so the rest of the file stays unread and errors
            // in it go unnoticed.
            if (rootOnly)
                return true;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.empty()) {
                CXmlNode* n = stack.back().first;
                // An element with children loses the indentation around them, while a leaf keeps
                // its text exactly, outer spaces included.
                n->m_strText = n->m_aChildren.empty() ? stack.back().second : stack.back().second.trimmed();
                stack.pop_back();
            }
            break;
        case QXmlStreamReader::Characters:
            if (!stack.empty()) {
                // entity expansion aside, text can not outgrow the file; this bounds it regardless
                textBytes += r.text().size();
                if (textBytes > kMaxFileBytes) {
                    error = QStringLiteral("text too long");
                    return false;
                }
                // Text can arrive in several pieces, for example around child elements, so it is
                // appended and stored only at the end tag.
                stack.back().second += r.text();
            }
            break;
        default:
            break;
        }
    }
    // The loop also ends on a parse error, so only this test tells a broken file from a finished
    // one.
    if (r.hasError()) {
        error = QStringLiteral("%1: line %2, column %3: %4")
                    .arg(path)
                    .arg(r.lineNumber())
                    .arg(r.columnNumber())
                    .arg(r.errorString());
        return false;
    }
    if (!haveRoot) {
        error = QStringLiteral("%1 holds no XML element").arg(path);
        return false;
    }
    return true;
}

BOOL CXmlNode::OpenXml(const QString& path, QString* pError) {
    CXmlNode root;
    QString error;
    if (!root.Parse(path, error, false)) {
        if (pError)
            *pError = error;
        return FALSE;
    }
    m_strTag = root.m_strTag;
    m_bContainer = root.m_bContainer;
    m_strText = root.m_strText;
    // The swap hands the old children to the temporary root, which frees them on return.
    m_aChildren.swap(root.m_aChildren);
    return TRUE;
}

QString CXmlNode::ReadRootTag(const QString& path, QString& error) {
    CXmlNode root;
    return root.Parse(path, error, true) ? root.m_strTag : QString();
}
