// Writes a .docx report from a template: named blocks of the template are appended in call
// order with the current field texts, pictures go into the next block that has a place for
// them. The template markup is described in docs/word-templates.md. The six operations are virtual
// so that a test can record what a report writer asks for.
#pragma once

#include "OoxmlPackage.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <future>
#include <map>

class CWordOutputServer {
public:
    virtual ~CWordOutputServer() = default;

    // Blocks the writer handles itself; a template need not define them.
    static const QString kPageBreak; // "ＳｅｔＲｅｔｕｒｎ"
    static const QString kLandscape; // "ＺＰ＿ＳＥＣＴＩＯＮ＿ＬＡＮＤＳＣＡＰＥ１"
    static const QString kPortrait;  // "ＺＰ＿ＳＥＣＴＩＯＮ＿ＰＯＲＴＲＡＩＴ１"
    static const QString kEnd;       // "Ｅｎｄ"

    // Opens the template; every later block is appended to this document. The field table is
    // kept. A template that cannot be read leaves no document: later blocks do nothing and
    // SaveAs fails (ErrorString says why).
    virtual void OpenTemplate(const QString& path, bool visible = true);
    // The text every block inserted from now on shows for the field. The text may carry the
    // predefined XML entities of an escaped user text; they are shown as their characters.
    virtual void SetField(const QString& name, const QString& text);
    // Appends a copy of the named block. A name of the form "…＿" + digits falls back to the
    // template's block "…＿＃". A name the template lacks inserts nothing and is listed in
    // UnknownBlocks().
    virtual void InsertBlock(const QString& name);
    // Keeps a copy of the picture for the next inserted block that has a place of this name
    // (or of the name without its trailing digits and a "_" before them). A later picture of the same name
    // replaces a pending one.
    virtual void InsertPicture(const QString& name, const QImage& image);
    // Writes the document through a temporary file renamed over the path: 1 when written,
    // 0 otherwise (nothing is left at the path then). Pictures still pending are dropped.
    virtual long SaveAs(const QString& path);
    // Ends the document and forgets the fields and pending pictures.
    virtual void Close();

    bool IsOpen() const { return m_bOpen; }
    QString ErrorString() const { return m_strError; }
    const QStringList& UnknownBlocks() const { return m_unknownBlocks; }

    // The text shown for a field text: the five predefined entities become their characters,
    // any other "&" stays as it is (so an escaped and an unescaped text give the same result).
    static QString DecodeFieldText(const QString& text);
    // The decoded text with "\n" line ends and without the characters XML cannot carry.
    static QString ShownText(const QString& fieldText);

private:
    pugi::xml_node FindBlock(const QString& name) const;
    void AppendBlock(pugi::xml_node content);
    void FillFields(pugi::xml_node first, pugi::xml_node last);
    void FillPictures(pugi::xml_node first, pugi::xml_node last);
    bool PlacePicture(pugi::xml_node drawing, const QImage& image);
    void AppendSectionBreak();
    pugi::xml_node MakeSectPr(pugi::xml_node parent, bool landscape) const;

    bool m_bOpen = false;
    QString m_strError;
    QStringList m_unknownBlocks;
    QHash<QString, QString> m_fields;
    std::map<QString, QImage> m_pending;
    // Pictures placed in the document, encoded on their own threads while the document is filled; their
    // parts (package name, PNG bytes) are added by SaveAs.
    std::vector<std::pair<QString, std::future<QByteArray>>> m_encoding;

    ooxml::CPackage m_package;
    // The document being written: the template's document part, its body taken out of the document
    // element into m_blockStore (a top-level node left out when saving) and an empty body in its place.
    // Blocks are copied within one document, so the copies share the template's strings.
    pugi::xml_document m_document;
    pugi::xml_node m_blockStore;
    QHash<QString, pugi::xml_node> m_blocks; // the template's blocks by tag (their content nodes)
    pugi::xml_document m_rels;               // its relationships
    pugi::xml_document m_types;              // the package's content types
    pugi::xml_node m_body;
    // The body holds nothing yet, or its last paragraph is a page break alone.
    bool BreakWouldLeaveEmptyPage() const;
    pugi::xml_document m_baseSectPr; // the template's page setup
    bool m_bLandscape = false;
    bool m_bBodyEmpty = true;
    int m_nMedia = 0;
    unsigned m_nDrawingId = 1000;
};
