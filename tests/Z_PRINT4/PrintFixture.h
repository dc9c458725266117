// A composing engine over the two test forms and a field array of 256 texts.
#pragma once

#include "InsAll3.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

class PrintFixture : public ::testing::Test {
protected:
    static constexpr const char* kHead = "TestHead.zfm";
    static constexpr const char* kBody = "TestBody.zfm";

    void SetUp() override;
    // SetStart on the test forms; first value of SetSpace as given.
    void Start(int space = 1200);
    void Put(const char* form, const char* block, int mode = 1);
    void SetField(int index, const QString& text) { m_fields[index] = text; }
    // Texts of the elements of kind `kind` on page, in placing order.
    QStringList Texts(int page, int kind = INS_KIND_FIELD) const;
    // Room left on the page being composed, as the writers compute it.
    int Room() const { return std::abs(m_engine.GetPageHeight()) - std::abs(m_engine.GetCurPos()); }

    CInsAll3 m_engine;
    QStringList m_fields;
};
