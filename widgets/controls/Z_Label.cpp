/*
 * Splits a caption at its sub- and superscript markup and builds rich text from the pieces, while
 * the caption as given is stored beside it for reading back.
 */
#include "Z_Label.h"

#include <QtCore/QRegularExpression>

CZ_Label::CZ_Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
}

CZ_Label::CZ_Label(const QString& caption, QWidget* parent) : CZ_Label(parent) {
    SetCaption(caption);
}

void CZ_Label::SetCaption(const QString& caption) {
    m_strCaption = caption;
    setText(CaptionToRichText(caption));
}

void CZ_Label::SetForeColor(const QColor& color) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

QString CZ_Label::CaptionToRichText(const QString& caption) {
    // Group 1 is the marker and group 2 the text up to the first closing brace, so markup cannot
    // nest. Braces without a marker stay literal.
    static const QRegularExpression markup(QStringLiteral("\\{([_^])([^}]*)\\}"));
    QString html;
    qsizetype last = 0;
    for (auto it = markup.globalMatch(caption); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Pieces are escaped one by one, because escaping the finished string would also destroy
        // the inserted tags.
        html += caption.mid(last, m.capturedStart() - last).toHtmlEscaped();
        const QString tag =
            m.captured(1) == QLatin1String("_") ? QStringLiteral("sub") : QStringLiteral("sup");
        html += QLatin1Char('<') + tag + QLatin1Char('>') + m.captured(2).toHtmlEscaped() +
                QLatin1String("</") + tag + QLatin1Char('>');
        last = m.capturedEnd();
    }
    html += caption.mid(last).toHtmlEscaped();
    // Comes after the escaping so that the break tags survive.
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return html;
}
