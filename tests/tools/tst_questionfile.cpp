/*
 * Tests QuestionFile, which parses tab-separated question files into question records and counts
 * them by type, and also tests BankInit's sample bank. Parse errors arrive as store::StoreError,
 * whose message names the file and the line. The helpers build one-line question rows and turn a
 * thrown error into its message, so that table-driven rows can check it. An id is a type digit
 * from 1 to 4 followed by a four-digit number that must follow on from the previous id of that
 * type.
 */
#include "BankInit.h"
#include "QuestionFile.h"
#include "paper/QuestionIds.h"
#include "store/StoreError.h"

#include <QTest>

namespace {

const QByteArray kHeader = "subjectid\tSection\tContent\tSubjectKey\tselectA\tselectB\tselectC\t"
                           "selectD\tselectE\n";

// One question line with four options (and E when given).
QByteArray line(const QByteArray& id, const QByteArray& key, const QByteArray& e = "")
{
    // Builds nine tab-separated fields: id, section, content, key, options A to D and E. Passing
    // "\tx" as e adds a tenth field, and leaving e empty leaves option E blank.
    return id + "\t第1章\t题目\t" + key + "\t甲\t乙\t丙\t丁\t" + e + "\n";
}

// Returns the StoreError message, or an empty string when the bytes parse; an empty string then
// fails the startsWith check in the caller.
QString parseError(const QByteArray& bytes)
{
    try {
        QuestionFile::parse(bytes, QStringLiteral("t.tsv"));
    } catch (const store::StoreError& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestQuestionFile : public QObject
{
    Q_OBJECT

private slots:
    void sampleBankPassesValidation()
    {
        const auto questions = BankInit::sampleQuestions();
        const auto counts = QuestionFile::countByType(questions);
        // countByType indexes single choice, multiple choice, true/false and fill-in as 0 to 3,
        // and the failure message prints all four counts.
        QVERIFY2(counts[0] >= 60 && counts[1] >= 30 && counts[2] >= 40 && counts[3] >= 20,
                 qPrintable(QStringLiteral("%1/%2/%3/%4")
                                .arg(counts[0])
                                .arg(counts[1])
                                .arg(counts[2])
                                .arg(counts[3])));
        // Enough questions of each type for the default paper, in bank order.
        const store::PaperConfig p = BankInit::defaultPaper();
        QVERIFY(counts[0] >= p.SCNo && counts[1] >= p.SMNo && counts[2] >= p.SJNo &&
                counts[3] >= p.STNo);
        QCOMPARE(questions.first().subjectid, QStringLiteral("10001"));
        // The bank ends with the last fill-in question, so the questions are grouped by type in id
        // order with fill-in last.
        QCOMPARE(questions.last().subjectid,
                 paper::questionIdText(paper::QuestionType::FillIn, counts[3]));
        // The first question carries five options, with E included.
        QCOMPARE(questions.first().options.size(), 5);
    }

    void fieldsAndToleratedLayout()
    {
        // Windows line ends, a byte-order mark, blank lines and interleaved types are accepted.
        QByteArray bytes = "\xEF\xBB\xBF" + kHeader + line("10001", "B") + "\n" +
                           line("20001", "ACE", "戊") + line("10002", "D") + line("30001", "N") +
                           "40001\t\t填空\t 答 案 \t\t\t\t\t";
        // Replacing every "\n" also turns the blank line into CR LF. The last line has no line
        // end, an empty section and five empty option fields, yet it still counts as nine fields.
        bytes.replace("\n", "\r\n");
        const auto q = QuestionFile::parse(bytes, QStringLiteral("t.tsv"));
        QCOMPARE(q.size(), 5);
        QCOMPARE(q[1].subjectid, QStringLiteral("20001"));
        QCOMPARE(q[1].section, QStringLiteral("第1章"));
        QCOMPARE(q[1].content, QStringLiteral("题目"));
        QCOMPARE(q[1].key, QStringLiteral("ACE"));
        QCOMPARE(q[1].options, QStringList({"甲", "乙", "丙", "丁", "戊"}));
        // The fill-in key is not trimmed.
        QCOMPARE(q[4].key, QStringLiteral(" 答 案 ")); // kept as written
        QCOMPARE(QuestionFile::countByType(q), (std::array<int, 4>{2, 1, 1, 1}));
    }

    void badFileIsRefusedNamingTheLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QByteArray ok = line("10001", "A");
        QTest::newRow("wrong header") << QByteArray("id\tkey\n") + ok << "第 1 行：应为表头";
        QTest::newRow("empty file") << QByteArray() << "第 1 行：应为表头";
        QTest::newRow("eight fields") << kHeader + ok + "10002\t章\t题\tB\ta\tb\tc\td\n"
                                      << "第 3 行：有 8 个字段，应为 9 个";
        QTest::newRow("ten fields")
            << kHeader + line("10001", "A", "\tx") << "第 2 行：有 10 个字段";
        QTest::newRow("id not digits")
            << kHeader + line("1000A", "A") << "第 2 行：题号“1000A”不对";
        QTest::newRow("id of type 5") << kHeader + line("50001", "A") << "第 2 行：题号“50001”不对";
        QTest::newRow("id too long")
            << kHeader + line("100001", "A") << "第 2 行：题号“100001”不对";
        // Each type's numbering has to start at 0001, and the message names the id that was
        // expected next.
        QTest::newRow("first is not 0001")
            << kHeader + line("10002", "A")
            << "第 2 行：题号“10002”不连续，单选题的下一题应为 10001";
        QTest::newRow("gap") << kHeader + ok + line("10003", "A")
                             << "第 3 行：题号“10003”不连续，单选题的下一题应为 10002";
        QTest::newRow("duplicate after blank line")
            << kHeader + ok + "\n" + line("10001", "A") << "第 4 行：题号“10001”不连续";
        QTest::newRow("gap in second type") << kHeader + ok + line("20002", "AB") << "第 3 行";
        QTest::newRow("single E") << kHeader + line("10001", "E") << "第 2 行：单选题的答案";
        QTest::newRow("single lower case") << kHeader + line("10001", "a") << "第 2 行：单选题";
        QTest::newRow("single two letters") << kHeader + line("10001", "AB") << "第 2 行：单选题";
        QTest::newRow("multiple one letter") << kHeader + line("20001", "A") << "第 2 行：多选题";
        QTest::newRow("multiple out of order")
            << kHeader + line("20001", "BA", "x") << "第 2 行：多选题";
        QTest::newRow("multiple repeated") << kHeader + line("20001", "AAB") << "第 2 行：多选题";
        QTest::newRow("multiple F") << kHeader + line("20001", "ABF", "x") << "第 2 行：多选题";
        QTest::newRow("multiple separated") << kHeader + line("20001", "A,C") << "第 2 行：多选题";
        // A multiple-choice key that names E is refused when option E is empty, and line("20001",
        // "AE") leaves E blank.
        QTest::newRow("multiple names empty E")
            << kHeader + line("20001", "AE") << "第 2 行：答案“AE”中的选项 E 没有内容";
        QTest::newRow("true/false lower case") << kHeader + line("30001", "y") << "第 2 行：判断题";
        QTest::newRow("true/false word") << kHeader + line("30001", "正确") << "第 2 行：判断题";
        QTest::newRow("fill-in empty")
            << kHeader + line("40001", "") << "第 2 行：填空题的答案不能为空";
        QTest::newRow("fill-in spaces") << kHeader + line("40001", "  ") << "第 2 行：填空题";
        // A lone byte 0xB0 after ASCII is not valid UTF-8, so the whole file is refused.
        QTest::newRow("not UTF-8") << kHeader + line("10001", "A\xB0") << "不是 UTF-8";
    }

    void badFileIsRefusedNamingTheLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString message = parseError(bytes);
        // Every message starts with the file name given to parse.
        QVERIFY2(message.startsWith(QStringLiteral("试题文件“t.tsv”")), qPrintable(message));
        QVERIFY2(message.contains(expected), qPrintable(message));
    }

    void missingFileIsRefused()
    {
        try {
            // read on a missing path has to throw, and the message has to include that path.
            QuestionFile::read(QStringLiteral("/nonexistent/q.tsv"));
            QFAIL("no error");
        } catch (const store::StoreError& e) {
            QVERIFY(e.message().contains(QStringLiteral("/nonexistent/q.tsv")));
        }
    }
};

QTEST_GUILESS_MAIN(TestQuestionFile)
#include "tst_questionfile.moc"
