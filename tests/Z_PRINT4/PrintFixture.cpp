/*
 * Gives each test an engine with 256 empty fields, and wraps starting, placing blocks and reading
 * texts back.
 */
#include "PrintFixture.h"

void PrintFixture::SetUp() {
    m_fields = QStringList(256, QString());
    m_engine.SetSoejiFlag(1);
    ASSERT_TRUE(m_engine.BeginPrinting());
}

void PrintFixture::Start(int space) {
    m_engine.SetSpace(1200, 900);
    m_engine.SetSpace(space, 0);
    // The engine keeps this pointer, so later SetField calls reach blocks placed afterwards.
    m_engine.SetStart(&m_fields, QStringLiteral(DVK_TEST_FORMS));
}

void PrintFixture::Put(const char* form, const char* block, int mode) {
    m_engine.SetPage(QString::fromLatin1(form), mode, QString::fromLatin1(block));
}

QStringList PrintFixture::Texts(int page, int kind) const {
    QStringList texts;
    // A page that does not exist yields an empty list.
    if (const auto* elements = m_engine.GetPageElements(page))
        for (const auto& e : *elements)
            if (e.m_nKind == kind)
                texts.append(e.m_strName);
    return texts;
}
