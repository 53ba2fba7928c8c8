// The rules behind the settings windows, called directly: reading the paper composition and
// finding and replacing in a grid of texts.
#include "settings/GridSearch.h"
#include "settings/PaperComposition.h"

#include <QTest>

using GridSearch::Cell;
using GridSearch::Direction;
using PaperComposition::Problem;

namespace {

// A grid with a header row and a number column around the given data rows.
struct TextGrid
{
    // The header row holds 序号 and then 头1, 头2 and so on, and each data row gets its 1-based number
    // in front. Input cell (r, c) therefore sits at grid cell (r+1, c+1). With no data the grid
    // still gets a header of three data columns and no other rows.
    explicit TextGrid(const QList<QStringList>& data)
    {
        const int cols = data.isEmpty() ? 3 : int(data.first().size());
        QStringList header{"序号"};
        for (int c = 0; c < cols; ++c)
            header << QString("头%1").arg(c + 1);
        cells << header;
        for (int r = 0; r < data.size(); ++r)
            cells << (QStringList{QString::number(r + 1)} + data[r]);
    }
    // The column count comes from the header row, which the constructor always adds, so
    // cells.first() is never taken on an empty list. The reader lambda captures this, so the
    // TextGrid must outlive every Grid made from it.
    GridSearch::Grid grid() const
    {
        return {int(cells.size()), int(cells.first().size()),
                [this](int r, int c) { return cells[r][c]; }};
    }
    // Rows in display order, including the header row and the number column.
    QList<QStringList> cells;
};

// Three rows of three data cells; "函数" stands in (1,2), (2,3) and (3,1).
const QList<QStringList> kQuestions = {
    {"第1章", "函数的定义", "A"}, {"第2章", "指针", "递归函数"}, {"函数", "Int x", "print"}};

// The options are built in field order: text, direction, whole word, match case. The defaults
// search in every direction, match parts of words and ignore case.
GridSearch::Options find(const QString& text, Direction direction = Direction::All,
                         bool wholeWord = false, bool matchCase = false)
{
    return {text, direction, wholeWord, matchCase};
}

} // namespace

// This registration lets QTest data columns and QFETCH carry Cell values.
Q_DECLARE_METATYPE(Cell)

class TestSettingsRules : public QObject
{
    Q_OBJECT

private slots:
    // Accepted texts are plain decimal digits with an optional sign, surrounding spaces and
    // leading zeros, up to 32767. A minus sign passes only on zero. Fractions (even 20.0),
    // exponents, hex, inner spaces, full-width digits and anything from 32768 up give no count.
    void readCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: no count
        QTest::newRow("digits") << "25" << 25;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("minus zero") << "-0" << 0;
        QTest::newRow("plus sign") << "+7" << 7;
        QTest::newRow("spaces") << "  8 " << 8;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("spaces only") << "   " << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("fraction") << "2.5" << -1;
        QTest::newRow("whole fraction") << "20.0" << -1;
        QTest::newRow("exponent") << "2e1" << -1;
        QTest::newRow("hex") << "0x14" << -1;
        QTest::newRow("inner space") << "2 0" << -1;
        QTest::newRow("full-width") << "２０" << -1;
        QTest::newRow("beyond 16 bits") << "32768" << -1;
        QTest::newRow("huge") << "99999999999999999999" << -1;
    }
    void readCount()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        const auto count = PaperComposition::readCount(text);
        // value_or(-1) turns "no count" into -1, so both outcomes compare against one int column.
        // No accepted text reads as -1, so the two cases cannot be confused.
        QCOMPARE(count.value_or(-1), value);
    }

    // Rows are named by the total s+m+j. Totals from 20 to 100 pass: 9+5+5=19 and 51+25+25=101 are
    // out of range. The same 100 fails with two fill-in slots, so that limit depends on fillIn. An
    // unreadable field wins over a range problem. A sum past 16 bits is also unreadable:
    // 20000+20000=40000 exceeds 32767, while 20000+10000=30000 fits and is only out of range.
    void check_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("j");
        QTest::addColumn<int>("fillIn");
        QTest::addColumn<Problem>("problem");
        QTest::newRow("19") << "9"
                            << "5"
                            << "5" << 1 << Problem::OutOfRange;
        QTest::newRow("20") << "10"
                            << "5"
                            << "5" << 1 << Problem::None;
        QTest::newRow("100") << "50"
                             << "25"
                             << "25" << 1 << Problem::None;
        QTest::newRow("101") << "51"
                             << "25"
                             << "25" << 0 << Problem::OutOfRange;
        QTest::newRow("100 and 2 fill-in") << "50"
                                           << "25"
                                           << "25" << 2 << Problem::TooManySlots;
        QTest::newRow("unreadable first") << "x"
                                          << "500"
                                          << "5" << 1 << Problem::Unreadable;
        QTest::newRow("sum past 16 bits") << "20000"
                                          << "20000"
                                          << "0" << 0 << Problem::Unreadable;
        QTest::newRow("large but 16-bit") << "20000"
                                          << "10000"
                                          << "0" << 0 << Problem::OutOfRange;
    }
    void check()
    {
        QFETCH(QString, s);
        QFETCH(QString, m);
        QFETCH(QString, j);
        QFETCH(int, fillIn);
        QFETCH(Problem, problem);
        QCOMPARE(PaperComposition::check(s, m, j, fillIn).problem, problem);
    }

    // The first list is the counts asked per type, and the next three numbers are the counts held.
    // Single choice asks 10 and holds 10, multiple choice asks 5 and holds 4, and true/false asks
    // 8 and holds 2. That gives two shortages in type order, each carrying both numbers. When
    // every held count meets its asked count, nothing is listed.
    void shortagesNameEachTypeWithBothNumbers()
    {
        const auto list = PaperComposition::shortages({10, 5, 8}, 10, 4, 2);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].typeName, QString("多选题"));
        QCOMPARE(list[0].asked, 5);
        QCOMPARE(list[0].held, 4);
        QCOMPARE(list[1].typeName, QString("判断题"));
        QVERIFY(PaperComposition::shortages({10, 5, 8}, 10, 5, 8).isEmpty());
    }

    // The grid is kQuestions. The search walks row by row, left to right, and includeFrom decides
    // whether the starting cell is tested first. All wraps from the last cell back to the first;
    // Down and Up stop at the end or the start. The header row and the number column are never
    // tested, so 头1 and the row number 3 find nothing.
    void findVisitsRowByRowFromTheCurrentCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<Cell>("from");
        QTest::addColumn<bool>("includeFrom");
        QTest::addColumn<Cell>("found"); // row 0: not found

        QTest::newRow("first from the start")
            << "函数" << Direction::All << Cell{1, 1} << true << Cell{1, 2};
        QTest::newRow("the current cell counts first")
            << "函数" << Direction::All << Cell{1, 2} << true << Cell{1, 2};
        QTest::newRow("next after a match")
            << "函数" << Direction::All << Cell{1, 2} << false << Cell{2, 3};
        QTest::newRow("next across rows")
            << "函数" << Direction::All << Cell{2, 3} << false << Cell{3, 1};
        QTest::newRow("all wraps round")
            << "函数" << Direction::All << Cell{3, 1} << false << Cell{1, 2};
        // The start cell is excluded, so the search goes once round the whole grid and lands back
        // on (2,2) as the only match.
        QTest::newRow("all comes back to the only match")
            << "指针" << Direction::All << Cell{2, 2} << false << Cell{2, 2};
        QTest::newRow("down stops at the end")
            << "函数" << Direction::Down << Cell{3, 1} << false << Cell{};
        QTest::newRow("down from the start")
            << "函数" << Direction::Down << Cell{1, 1} << true << Cell{1, 2};
        QTest::newRow("up goes back")
            << "函数" << Direction::Up << Cell{3, 1} << false << Cell{2, 3};
        QTest::newRow("up stops at the start")
            << "函数" << Direction::Up << Cell{1, 2} << false << Cell{};
        // A start in row 0 lies outside the data, so Up begins from the last cell, and its first
        // hit is the last match (3,1).
        QTest::newRow("up from outside starts at the end")
            << "函数" << Direction::Up << Cell{0, 0} << true << Cell{3, 1};
        QTest::newRow("header text never found")
            << "头1" << Direction::All << Cell{1, 1} << true << Cell{};
        QTest::newRow("number column never found")
            << "3" << Direction::All << Cell{1, 1} << true << Cell{};
        QTest::newRow("empty text finds a cell with text")
            << "" << Direction::All << Cell{1, 1} << true << Cell{1, 1};
        QTest::newRow("not found") << "链表" << Direction::All << Cell{1, 1} << true << Cell{};
    }
    void findVisitsRowByRowFromTheCurrentCell()
    {
        QFETCH(QString, text);
        QFETCH(Direction, direction);
        QFETCH(Cell, from);
        QFETCH(bool, includeFrom);
        QFETCH(Cell, found);
        const TextGrid g(kQuestions);
        const auto cell = GridSearch::find(g.grid(), find(text, direction), from, includeFrom);
        // A missing result becomes a default Cell, which the rows use for "not found".
        QCOMPARE(cell.value_or(Cell{}), found);
    }

    // The empty grid has only its header, and the blank grid has two rows of empty cells. An empty
    // search text finds nothing in either, so it lands only on a cell that holds text.
    void findInGridsWithoutData()
    {
        const TextGrid empty(QList<QStringList>{});
        QVERIFY(!GridSearch::find(empty.grid(), find(""), {1, 1}, true));
        const TextGrid blank({{"", ""}, {"", ""}});
        QVERIFY(!GridSearch::find(blank.grid(), find(""), {1, 1}, true));
    }

    // Full-width letters never equal ASCII ones, even with case ignored. For whole words, letters,
    // digits and underscore join a word, so int_max and x1 do not count. Chinese characters need
    // no separators, so 函数 inside 递归函数的定义 counts, and so does A between 选 and 或. Matches do not
    // overlap: aa occurs twice in aaaa, not three times. Empty text yields no occurrences.
    void matchOptions_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("count");
        QTest::newRow("case ignored") << "Int x; int y"
                                      << "INT" << false << false << 2;
        QTest::newRow("case counts") << "Int x; int y"
                                     << "int" << false << true << 1;
        QTest::newRow("width always counts") << "ＡＢ"
                                             << "AB" << false << false << 0;
        QTest::newRow("part of a word") << "print(int)"
                                        << "int" << false << true << 2;
        QTest::newRow("whole word") << "print(int)"
                                    << "int" << true << true << 1;
        QTest::newRow("underscore joins") << "int_max int"
                                          << "int" << true << true << 1;
        QTest::newRow("digits join") << "x1 x"
                                     << "x" << true << true << 1;
        QTest::newRow("Chinese needs no spaces") << "递归函数的定义"
                                                 << "函数" << true << true << 1;
        QTest::newRow("Latin between Chinese") << "选A或B"
                                               << "A" << true << true << 1;
        QTest::newRow("not overlapping") << "aaaa"
                                         << "aa" << false << true << 2;
        QTest::newRow("empty text") << "abc"
                                    << "" << false << false << 0;
    }
    void matchOptions()
    {
        QFETCH(QString, cell);
        QFETCH(QString, text);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(int, count);
        QCOMPARE(
            GridSearch::occurrences(cell, find(text, Direction::All, wholeWord, matchCase)).size(),
            count);
    }

    // There is one entry per changed cell, in grid order, each with the cell's whole new text.
    // total counts single replacements: 函数与函数 holds two and (2,3) holds one, so 3 replacements in
    // 2 cells. total starts at -1 so the test shows it is written.
    void replaceAllGivesNewTextsAndTheCount()
    {
        const TextGrid g({{"函数与函数", "int", "print"}, {"x", "INT main", "函数"}});
        int total = -1;
        const auto all = GridSearch::replaceAll(g.grid(), find("函数"), "过程", &total);
        QCOMPARE(total, 3);
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].cell, (Cell{1, 1}));
        QCOMPARE(all[0].text, QString("过程与过程"));
        QCOMPARE(all[1].cell, (Cell{2, 3}));
        QCOMPARE(all[1].text, QString("过程"));

        // This is a whole-word search with case ignored. int at (1,2) and INT in "INT main" are
        // replaced, and print is left alone, for a total of 2.
        const auto words =
            GridSearch::replaceAll(g.grid(), find("int", Direction::All, true), "long", &total);
        QCOMPARE(total, 2);
        QCOMPARE(words[0].text, QString("long"));
        QCOMPARE(words[1].text, QString("long main"));

        // With no match the list is empty and total is set back to 0.
        QVERIFY(GridSearch::replaceAll(g.grid(), find("链表"), "x", &total).isEmpty());
        QCOMPARE(total, 0);
    }
};

QTEST_MAIN(TestSettingsRules)
#include "tst_settings_rules.moc"
