// A Word-output server for tests that records what a report writer asks for: every operation in
// call order, and with every inserted block the field texts it would show. Nothing is written.
// TemplateNames lists the blocks and fields of a built template, so a test can find every name a
// writer used that the template lacks.
#pragma once

#include "OoxmlPackage.h"
#include "WordOutputServer.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <vector>

// What a writer asked for: every call in order, every block with the field texts it showed.
struct Recording {
    struct Call {
        QString op;   // "open", "field", "block", "picture", "save", "close"
        QString name; // path, field, block or picture name
        QString text; // the field's text
        QSize size;   // the picture's size
    };
    struct Block {
        QString name;
        QHash<QString, QString> fields; // every field's text when the block went in
        QString Field(const char16_t* field) const { return fields.value(QString::fromUtf16(field)); }
    };

    QStringList BlockNames() const {
        QStringList names;
        for (const Block& b : blocks)
            names << b.name;
        return names;
    }
    // Index of the first block of the name from `from` on, -1 when none.
    int Find(const QString& name, int from = 0) const {
        for (int i = from; i < static_cast<int>(blocks.size()); ++i)
            if (blocks[i].name == name)
                return i;
        return -1;
    }
    int Count(const QString& name) const { return static_cast<int>(BlockNames().count(name)); }
    // The field's text in every block of the name, in order.
    QStringList Texts(const QString& name, const char16_t* field) const {
        QStringList texts;
        for (const Block& b : blocks)
            if (b.name == name)
                texts << b.Field(field);
        return texts;
    }
    // The rows written under each head of a table (one entry a head).
    std::vector<int> RowsPerPage(const QString& head, const QString& row) const {
        std::vector<int> pages;
        for (const Block& b : blocks) {
            if (b.name == head)
                pages.push_back(0);
            else if (b.name == row && !pages.empty())
                ++pages.back();
        }
        return pages;
    }
    void Clear() {
        calls.clear();
        blocks.clear();
        fields.clear();
    }

    std::vector<Call> calls;
    std::vector<Block> blocks;
    QHash<QString, QString> fields; // the current texts
};

class RecordingServer : public CWordOutputServer, public Recording {
public:
    void OpenTemplate(const QString& path, bool) override {
        calls.push_back({QStringLiteral("open"), path, {}, {}});
    }
    void SetField(const QString& name, const QString& text) override {
        calls.push_back({QStringLiteral("field"), name, text, {}});
        fields[name] = text;
    }
    void InsertBlock(const QString& name) override {
        calls.push_back({QStringLiteral("block"), name, {}, {}});
        blocks.push_back({name, fields});
    }
    void InsertPicture(const QString& name, const QImage& image) override {
        calls.push_back({QStringLiteral("picture"), name, {}, image.size()});
    }
    long SaveAs(const QString& path) override {
        calls.push_back({QStringLiteral("save"), path, {}, {}});
        return 1;
    }
    void Close() override { calls.push_back({QStringLiteral("close"), {}, {}, {}}); }
};

// The blocks (tagged content controls directly in the body) and fields (tagged controls inside a
// block) of a built template.
struct TemplateNames {
    QSet<QString> blocks, fields;
    bool Read(const QString& docx) {
        ooxml::CPackage package;
        pugi::xml_document doc;
        if (!package.Read(docx) || !ooxml::ParseXml(package.Part(QStringLiteral("word/document.xml")), doc))
            return false;
        for (pugi::xml_node sdt : doc.child("w:document").child("w:body").children("w:sdt")) {
            blocks.insert(QString::fromUtf8(sdt.child("w:sdtPr").child("w:tag").attribute("w:val").value()));
            for (pugi::xpath_node f : sdt.child("w:sdtContent").select_nodes(".//w:sdt/w:sdtPr/w:tag"))
                fields.insert(QString::fromUtf8(f.node().attribute("w:val").value()));
        }
        return !blocks.isEmpty();
    }
    // A block the writer handles itself, one of the template's, or a numbered name served by the
    // template's "…＿＃".
    bool HasBlock(const QString& name) const {
        if (name == CWordOutputServer::kPageBreak || name == CWordOutputServer::kLandscape ||
            name == CWordOutputServer::kPortrait || name == CWordOutputServer::kEnd || blocks.contains(name))
            return true;
        static const QRegularExpression numbered(QStringLiteral("^(.*＿)[０-９]+$"));
        const QRegularExpressionMatch m = numbered.match(name);
        return m.hasMatch() && blocks.contains(m.captured(1) + QStringLiteral("＃"));
    }
    // The block and field names of the recording that the template lacks.
    QStringList Missing(const Recording& server) const {
        QStringList missing;
        for (const Recording::Call& c : server.calls) {
            if (c.op == QLatin1String("block") && !HasBlock(c.name))
                missing << QStringLiteral("block ") + c.name;
            else if (c.op == QLatin1String("field") && !fields.contains(c.name))
                missing << QStringLiteral("field ") + c.name;
        }
        missing.removeDuplicates();
        return missing;
    }
};
