// A print form (".zfm"): numbered blocks of fixed texts, field slots, rules, boxes and picture
// frames, read from our own XML format (docs/print-forms.md).
//
// Units are twips (1/1440 inch). Inside a block, x runs from the left margin of the page to the
// right and y from the top of the block downwards; the engine turns them into page coordinates
// when it places the block.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QLine>
#include <QtCore/QRect>
#include <QtCore/QString>

#include <map>
#include <vector>

// Kinds of block items and of composed page elements.
enum CInsKind : int {
    INS_KIND_TEXT = 1,    // fixed text of the form
    INS_KIND_FIELD = 2,   // text taken from the field array
    INS_KIND_LINE = 3,    // rule
    INS_KIND_BOX = 4,     // rectangle outline
    INS_KIND_PICTURE = 9, // named picture frame the figure painter fills
};

// How a text, a field or a rule is drawn.
struct CInsStyle {
    enum Align : unsigned char { Left, Center, Right };
    float m_fSize = 10.0f; // font size in points
    bool m_bBold = false;
    bool m_bMincho = false; // serif face instead of the Gothic one
    Align m_nAlign = Left;
    short m_nLineWidth = 10; // rules and frames, twips
};

// One item of a block. Kinds are those of the composed page elements (CInsAll3).
struct CInsFormItem {
    int m_nKind = 0;
    QRect m_rect;           // block coordinates (y down); for a rule the box of its end points
    QLine m_line;           // rules only
    QString m_strText;      // fixed text, or the name of a picture frame
    int m_nField = -1;      // field index (field items)
    bool m_bBorder = false; // picture frames: draw the frame's outline
    CInsStyle m_style;
};

struct CInsBlock {
    int m_nHeight = 0; // twips the current position moves down after the block
    std::vector<CInsFormItem> m_items;
};

class CInsForm {
public:
    static constexpr int kVersion = 1; // the newest format version this reader knows

    // Reads a form file; false with a message naming the file and line when it cannot be used.
    bool Load(const QString& path, QString* error);
    // Parses form text (the content of a file); `source` names it in messages.
    bool Parse(const QByteArray& xml, const QString& source, QString* error);

    const CInsBlock* GetBlock(int id) const;
    const std::map<int, CInsBlock>& Blocks() const { return m_blocks; }
    bool IsLandscape() const { return m_bLandscape; }

private:
    std::map<int, CInsBlock> m_blocks;
    bool m_bLandscape = false;
};
