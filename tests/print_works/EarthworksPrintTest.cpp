// The trial tables of soil removal, counterweight fill and the road through the view's print request,
// the preview and the print dialog to PDF: the first page of a table takes 26 (fill 16) rows, a later
// page 36, and the values stand in their rows; the Word chapters of the same blocks through the view's
// Word request, read back through the headless word processor.
#include "PdfWords.h"
#include "WorksReportFixture.h"

namespace {

class EarthworksPrint : public WorksReportFixture {
protected:
    void FillHaido() {
        CHaidoData& d = *works->GetHaidoData();
        d.m_pCase = view->GetCase();
        d.m_nMode = 2;
        CSlopeWorksParam& p = d.GetParam(2);
        p.m_dGradient = 1.2, p.m_dBermWidth = 1.5, p.m_dBaseHeight = 31.0;
        p.m_dPointX = 55, p.m_dPointY = 35, p.m_dMin = 1, p.m_dMax = 30, p.m_dStep = 1;
        for (int k = 0; k < 30; ++k) {
            auto r = Trial<CSlopeWorksResult>(k);
            r->m_dHeight = k + 1;
            r->m_dBaseWidth = 4.25;
            r->m_dVolume = 12.5;
            d.GetResult(2).Add(std::move(r));
        }
    }
    void FillMorido() {
        CMoridoData& d = *works->GetMoridoData();
        d.m_pCase = view->GetCase();
        d.m_nMode = 0;
        d.m_material.m_strName = QStringLiteral("押え盛土材");
        d.m_material.m_dGammaT = 19, d.m_material.m_dGammaSat = 20, d.m_material.m_dPhi = 30,
        d.m_material.m_dC = 5;
        d.m_nToeMethod = 2;
        d.m_toe = {4.0, 25.0};
        for (int k = 0; k < 31; ++k) {
            if (k == 4) { // a trial without a record keeps its number
                d.GetResult(0).Add(nullptr);
                continue;
            }
            auto r = Trial<CSlopeWorksResult>(k);
            r->m_dBaseHeight = 26 + 0.25 * k;
            r->m_dBaseWidth = 3.5;
            r->m_dVolume = 8.0;
            d.GetResult(0).Add(std::move(r));
        }
    }
    void FillRoad() {
        CKiriMoriData& d = *works->GetKiriMoriData();
        d.m_pCase = view->GetCase();
        d.m_nMode = 1;
        d.m_stage[0] = {1.5, 5.0, 1.0, 0.05, 2, 1};
        d.m_stage[3] = {1.0, 7.0, DVK_NODATA, DVK_NODATA, INT_MIN, 0};
        CKiriMoriMode& m = d.m_mode[1];
        m.m_dLeftWidth = m.m_dRightWidth = 3.5, m.m_dGiven = 40, m.m_dMin = 20, m.m_dMax = 39.5,
        m.m_dStep = 0.5;
        for (int k = 0; k < 40; ++k) {
            auto r = Trial<CKiriMoriResult>(k);
            r->m_dCentreX = 40, r->m_dCentreY = 20 + 0.5 * k;
            r->m_dLeftX = 30, r->m_dLeftY = 19, r->m_dRightX = 50, r->m_dRightY = 21;
            r->m_dCutVolume = 3.25, r->m_dFillVolume = 7.75;
            m.m_result.Add(std::move(r));
        }
    }

    template <typename Row> static std::unique_ptr<Row> Trial(int k) {
        auto r = std::make_unique<Row>();
        r->m_dFsN = 1.0 + 0.001 * (k + 1);
        r->m_dPrN = 10.0 * k;
        r->m_dFsQ = 0.9 + 0.001 * (k + 1);
        r->m_dPrQ = 5.0 * k;
        return r;
    }
};

// The numbers of the table rows on a page: a row begins with its number and holds an Fs of the form
// 1.xyz (the trials' Fs are 1.001, 1.002, ...).
QList<int> RowNumbers(const QString& page) {
    QList<int> out;
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+\\S.*\\s1\\.0\\d\\d\\b"),
                                        QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(page); it.hasNext();)
        out << it.next().captured(1).toInt();
    return out;
}

TEST_F(EarthworksPrint, ThirtyTrialsPrintTwentySixRowsThenFour) {
    FillHaido();
    const QStringList pages = PrintPages(0);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("排土工計算")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("法高変化")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("切土量")) && pages[1].contains(QStringLiteral("切土量")))
        << "the header repeats on the next page";
    EXPECT_EQ(RowNumbers(pages[0]), Range(1, 26));
    EXPECT_EQ(RowNumbers(pages[1]), Range(27, 30));
    // point fixed, mode 2: the base-width column; the row of trial 3
    EXPECT_TRUE(pages[0].contains(
        QRegularExpression(QStringLiteral("\\b3\\s+3\\.000\\s+4\\.250\\s+1\\.003\\s+20\\.0\\s"))))
        << pages[0].toStdString();
}

TEST_F(EarthworksPrint, ThirtyFillTrialsPrintSixteenRowsThenFourteen) {
    FillMorido();
    const QStringList pages = PrintPages(1);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("押さえ盛土工計算")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("押え盛土材")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("水平からの角度")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("盛土量")));
    QList<int> first = Range(1, 17);
    first.removeOne(5);
    EXPECT_EQ(RowNumbers(pages[0]), first);
    EXPECT_EQ(RowNumbers(pages[1]), Range(18, 31));
}

TEST_F(EarthworksPrint, FortyRoadTrialsPrintThirtySixRowsThenFour) {
    FillRoad();
    const QStringList pages = PrintPages(2);
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("道路切り盛り工計算")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("道路センター標高変化")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("下方向")) && pages[0].contains(QStringLiteral("右側")));
    // the results begin on a page of their own
    const int results = static_cast<int>(pages.size()) - 2;
    EXPECT_FALSE(pages[results - 1].contains(QStringLiteral("左端X")));
    EXPECT_TRUE(pages[results].contains(QStringLiteral("左端X")));
    EXPECT_EQ(RowNumbers(pages[results]), Range(1, 36));
    EXPECT_EQ(RowNumbers(pages[results + 1]), Range(37, 40));
    EXPECT_TRUE(pages[results].contains(QStringLiteral("センター標高")));
    EXPECT_TRUE(pages[results].contains(
        QRegularExpression(QStringLiteral("\\b2\\s+20\\.500\\b.*1\\.002.*3\\.250\\s+7\\.750"))))
        << pages[results].toStdString();
}

// The Word chapters hold their conditions and their tables: every row of every trial, a null trial's
// number left out, the table heads again after a page break.
TEST_F(EarthworksPrint, WordChaptersHoldTheirTables) {
    FillHaido();
    FillMorido();
    FillRoad();
    const struct {
        int method;
        const char* texts[5];
        QList<int> rows;
    } reports[] = {
        {0, {"排土工計算", "入力条件", "法高変化", "基面幅", "切土量"}, Range(1, 30)},
        {1, {"押さえ盛土工計算", "押え盛土材", "水平からの角度", "天端高", "盛土量"}, Range(1, 31)},
        {2, {"道路切り盛り工計算", "道路センター標高変化", "下方向", "センター", "盛土量"}, Range(1, 40)},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.method);
        const QString text = WordText(r.method);
        for (const char* t : r.texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
        EXPECT_TRUE(text.contains(QStringLiteral("計算結果")));
        QList<int> rows = r.rows;
        if (r.method == 1)
            rows.removeOne(5);
        // the rows of the result table (the road's stage table above it holds numbered rows too)
        QList<int> got = RowNumbers(text.mid(text.indexOf(QStringLiteral("計算結果"))));
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, rows) << text.toStdString();
    }
}

// The header of the first trial table of the lines: its names are separate words in the order of
// the columns, the words under them (state and unit) follow in order, and every value of the first
// row stands nearer to its own column's name than to any other.
void ExpectHeaderOverColumns(const std::vector<PdfLine>& lines, const QStringList& names,
                             const QStringList& under) {
    size_t h = 0;
    while (h < lines.size() &&
           !(lines[h].Texts().value(0) == QStringLiteral("No.") && lines[h].words.size() > 3))
        ++h;
    ASSERT_LT(h, lines.size()) << "no table header";
    // words one space apart name one column ("法肩 X")
    PdfLine head{lines[h].page, lines[h].y, {}};
    for (const PdfWord& w : lines[h].words) {
        if (!head.words.empty() && w.x0 - head.words.back().x1 < 3.5) {
            head.words.back().text += QLatin1Char(' ') + w.text;
            head.words.back().x1 = w.x1;
        } else {
            head.words.push_back(w);
        }
    }
    // spaces left out: a name that mixes scripts may come out as two words
    const auto joined = [](const QStringList& texts) {
        return QStringList(texts)
            .replaceInStrings(QStringLiteral(" "), QString())
            .join(QLatin1Char('|'))
            .toStdString();
    };
    EXPECT_EQ(joined(head.Texts()), joined(names));
    QStringList below;
    size_t r = h + 1;
    for (; r < lines.size() && lines[r].Texts().value(0) != QStringLiteral("1"); ++r)
        below << lines[r].Texts();
    EXPECT_EQ(joined(below), joined(under));
    ASSERT_LT(r, lines.size()) << "no first row";
    const PdfLine& row = lines[r];
    ASSERT_EQ(row.words.size(), head.words.size()) << row.Texts().join(QLatin1Char(' ')).toStdString();
    for (size_t i = 0; i < row.words.size(); ++i) {
        size_t nearest = 0;
        for (size_t j = 1; j < head.words.size(); ++j)
            if (std::abs(head.words[j].Centre() - row.words[i].Centre()) <
                std::abs(head.words[nearest].Centre() - row.words[i].Centre()))
                nearest = j;
        EXPECT_EQ(nearest, i) << row.words[i].text.toStdString() << " stands under "
                              << head.words[nearest].text.toStdString();
    }
}

// The trial tables of the three reports on paper and in Word, ordinary and seismic: each header name
// a word of its own over its column, the lengths, volumes and Pr with their units.
TEST_F(EarthworksPrint, HeadersStandOverTheirColumns) {
    FillHaido();
    FillMorido();
    FillRoad();
    const auto words = [](std::initializer_list<const char*> list) {
        QStringList out;
        for (const char* w : list)
            out << QString::fromUtf8(w);
        return out;
    };
    const QString m = QStringLiteral("(m)"), v = QStringLiteral("(m3/m)"), pr = QStringLiteral("kN/m");
    const QString n = QStringLiteral("常時"), q = QStringLiteral("地震時"),
                  elevation = QStringLiteral("標高");
    const QStringList haido = words({"No.", "法高", "基面幅", "Fs", "Pr", "切土量"});
    const QStringList haidoQ =
        words({"No.", "法高", "基面幅", "Fs常時", "Pr常時", "Fs地震時", "Pr地震時", "切土量"});
    const QStringList haidoWordQ = words({"No.", "法高", "基面幅", "Fs", "Pr", "Fs", "Pr", "切土量"});
    const QStringList morido = words({"No.", "天端高", "天端幅", "Fs", "Pr", "盛土量"});
    const QStringList road =
        words({"No.", "センター標高", "左端X", "左端Y", "右端X", "右端Y", "Fs", "Pr", "切土量", "盛土量"});
    const QStringList roadQ = words({"No.", "センター標高", "左端X", "左端Y", "右端X", "右端Y", "Fs常時",
                                     "Pr常時", "Fs地震時", "Pr地震時", "切土量", "盛土量"});
    const QStringList roadWord =
        words({"No.", "センター", "左端X", "左端Y", "右端X", "右端Y", "Fs", "Pr", "切土量", "盛土量"});
    const QStringList roadWordQ = words(
        {"No.", "センター", "左端X", "左端Y", "右端X", "右端Y", "Fs", "Pr", "Fs", "Pr", "切土量", "盛土量"});
    const struct {
        int method;
        bool seismic, word;
        QStringList names, under;
    } tables[] = {
        {0, false, false, haido, {m, m, pr, v}},
        {0, true, false, haidoQ, {m, m, pr, pr, v}},
        {0, false, true, haido, {m, m, pr, v}},
        {0, true, true, haidoWordQ, {m, m, n, n, q, q, v, pr, pr}},
        {1, false, false, morido, {m, m, pr, v}},
        {1, false, true, morido, {m, m, pr, v}},
        {2, false, false, road, {m, m, m, m, m, pr, v, v}},
        {2, true, false, roadQ, {m, m, m, m, m, pr, pr, v, v}},
        {2, false, true, roadWord, {elevation, m, m, m, m, pr, v, v}},
        {2, true, true, roadWordQ, {elevation, m, m, m, m, n, n, q, q, v, v, pr, pr}},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(testing::Message() << "method " << t.method << (t.seismic ? " seismic" : "")
                                        << (t.word ? " Word" : " PDF"));
        view->GetCase()->SetQuake(t.seismic ? 1 : 0);
        QTemporaryDir out;
        const QString pdf = t.word ? WordPdf(t.method, out.filePath(QStringLiteral("works.docx")))
                                   : out.filePath(QStringLiteral("works.pdf"));
        if (!t.word)
            PrintPdf(t.method, pdf);
        ExpectHeaderOverColumns(PdfLines(pdf), t.names, t.under);
    }
}

// The conditions print what the run used: the extension's strength (its own at the toe, the fill
// material's at the head, where none is given) and the angle of "水平からの角度" (45° - φ/2 of the
// fill = 30°); the road's empty slope stages print no direction.
TEST_F(EarthworksPrint, ConditionsPrintTheExtensionAndStagesTheRunUsed) {
    FillMorido();
    FillRoad();
    const QRegularExpression toe(
        QString::fromUtf8(
            R"(末端\s+水平からの角度\s+30(\.0+)?°.*?φ\s+25\.0+\s.*?φ\s+0\.466\d*\s.*?C\s+4\.0+)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression head(
        QString::fromUtf8(R"(頭部\s+すべり面を延長\s.*?φ\s+30\.0+\s.*?φ\s+0\.577\d*\s.*?C\s+5\.0+)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString paper = PrintPages(1).join(QLatin1Char('\n')), word = WordText(1);
    for (const QString& text : {paper, word}) {
        EXPECT_TRUE(text.contains(toe)) << text.toStdString();
        EXPECT_TRUE(text.contains(head)) << text.toStdString();
    }
    // the road: a stage on each side, every other slot empty
    const QString road = PrintPages(2).join(QLatin1Char('\n')), roadWord = WordText(2);
    for (const QString& text : {road, roadWord}) {
        EXPECT_EQ(text.count(QStringLiteral("上方向")), 1) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("下方向")), 1);
    }
}

} // namespace
