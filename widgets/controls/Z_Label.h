// CZ_Label: the label of the dialogs, a caption only. Captions may carry sub- and superscript
// markup: "γ{_w} = " shows w lowered, "(kN/m{^2})" shows 2 raised. The caption text is kept as given.
#pragma once

#include <QtWidgets/QLabel>

class CZ_Label : public QLabel {
    Q_OBJECT
public:
    explicit CZ_Label(QWidget* parent = nullptr);
    explicit CZ_Label(const QString& caption, QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString GetCaption() const { return m_strCaption; }
    void SetForeColor(const QColor& color);

    // The rich text shown for a caption: HTML-escaped, "{_x}" as <sub>x</sub>, "{^x}" as <sup>x</sup>,
    // line feeds as <br>.
    static QString CaptionToRichText(const QString& caption);

private:
    QString m_strCaption;
};
