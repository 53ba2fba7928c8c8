#include "answering/AnswerSheetText.h"
#include "answering/QuestionTexts.h"
#include "store/SharedState.h"

#include <QTest>

using QuestionTexts::KeyIndent;

namespace {
QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}
} // namespace

class TestAnsweringTexts : public QObject
{
    Q_OBJECT

private slots:
    void questionTexts()
    {
        QCOMPARE(QuestionTexts::subject(12, QStringLiteral("内容")),
                 QStringLiteral("第12题：\r\r内容"));
        QCOMPARE(QuestionTexts::option(0, QStringLiteral("甲")), QStringLiteral("A.  甲"));
        QCOMPARE(QuestionTexts::option(4, QString()), QStringLiteral("E.  "));
        QCOMPARE(QuestionTexts::key(QStringLiteral("ACD"), KeyIndent::Seven),
                 QStringLiteral("正确答案：\r\r       ACD"));
        QCOMPARE(QuestionTexts::key(QStringLiteral("北京"), KeyIndent::None),
                 QStringLiteral("正确答案：\r\r北京"));
        QCOMPARE(QuestionTexts::key(QStringLiteral("北京"), KeyIndent::One),
                 QStringLiteral("正确答案：\r\r 北京"));
        QCOMPARE(QuestionTexts::trueFalseOption(1, false), QStringLiteral("错误"));
        QCOMPARE(QuestionTexts::trueFalseOption(0, true), QStringLiteral("正 确"));
    }

    void headings_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("heading");
        QTest::newRow("single") << 1 << "\r  单项选择题选项：";
        QTest::newRow("multiple") << 2 << "\r  多项选择题选项：";
        QTest::newRow("true/false") << 3 << "\r  判断题选项：";
        QTest::newRow("fill-in") << 4 << "\r\r  请输入填空项：";
    }
    void headings()
    {
        QFETCH(int, type);
        QFETCH(QString, heading);
        QCOMPARE(QuestionTexts::heading(paper::QuestionType(type)), heading);
    }

    void statistics()
    {
        store::PaperConfig c;
        c.SCNo = 10;
        c.SMNo = 5;
        c.SJNo = 5;
        c.STNo = 0;
        const QStringList lines = QuestionTexts::statistics(c).split(QLatin1Char('\r'));
        QCOMPARE(lines, QStringList({"", "   共 20 题", "", "  单选题:  10", "", "  多选题:  5", "",
                                     "  是非题:  5", "", "  填空题:  0"}));
    }

    void headers_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("exam");
        QTest::addColumn<QString>("header");
        const QString g = QStringLiteral("标记 题号 选择");
        const QString pg = g + sp(5) + QStringLiteral("答案");
        QTest::newRow("25 exam") << 25 << true << g + sp(5);
        QTest::newRow("26 exam") << 26 << true << g + sp(15) + g + sp(1);
        QTest::newRow("51 exam") << 51 << true << g + sp(15) + g + sp(15) + g;
        QTest::newRow("25 practice") << 25 << false << pg;
        QTest::newRow("26 practice") << 26 << false << pg + sp(6) + pg;
        QTest::newRow("51 practice") << 51 << false << pg + sp(6) + pg + sp(6) + pg;
        QTest::newRow("100 practice") << 100 << false << pg + sp(6) + pg + sp(6) + pg;
    }
    void headers()
    {
        QFETCH(int, total);
        QFETCH(bool, exam);
        QFETCH(QString, header);
        QCOMPARE(AnswerSheetText::header(total, exam), header);
    }

    void rows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        using namespace AnswerSheetText;
        QTest::newRow("unanswered, marked")
            << unansweredRow(QStringLiteral("  *"), 2, QStringLiteral("B"))
            << sp(2) + "  *" + sp(3) + "02" + sp(18) + "B";
        QTest::newRow("single right") << answeredRow(QStringLiteral("   "), 1, QStringLiteral(" √"),
                                                     QStringLiteral("A"), QStringLiteral("A"))
                                      << sp(5) + sp(3) + "01" + sp(1) + " √" + "A" + sp(13) + "A";
        QTest::newRow("multiple wrong")
            << answeredRow(QStringLiteral("   "), 9, QStringLiteral("x  "), QStringLiteral("AB   "),
                           QStringLiteral("ACD"))
            << sp(8) + "09" + sp(1) + "x  " + "AB" + sp(12) + "ACD";
        QTest::newRow("fill-in cut to 14")
            << answeredRow(QStringLiteral("   "), 100, QStringLiteral("x  "),
                           QStringLiteral("abcdefghijklmnopq"), QStringLiteral("k"))
            << sp(8) + "100" + sp(1) + "x  " + "abcdefghijklmn" + "k";
    }
    void rows()
    {
        QFETCH(QString, row);
        QFETCH(QString, expected);
        QCOMPARE(row, expected);
    }

    void scoreText()
    {
        using namespace AnswerSheetText;
        QCOMPARE(scoreLine(QStringLiteral("单选题"), 10, 7, 2),
                 QStringLiteral("单选题一共 10 题，单选题答对  7题,每题2分    得分是：14分\r"));
        QCOMPARE(twoCharField(0), QStringLiteral(" 0"));
        QCOMPARE(twoCharField(123), QStringLiteral("23"));
        QCOMPARE(totalLine(38), QStringLiteral("您的总的得分是：38分"));
    }
};

QTEST_GUILESS_MAIN(TestAnsweringTexts)
#include "tst_answering_texts.moc"
