/*
 * Checks the text and key helpers of the answering screens without opening any window.
 * QuestionTexts builds the subject, option, key, heading and statistics captions, and inserts
 * break chances into long runs. OptionKeys turns a key press into an option index, or -1 for none,
 * and moves between options with the arrows. AnswerSheetText builds the sheet header, its
 * fixed-width rows and the score lines. Lines inside captions are separated by "\r".
 */
#include "answering/AnswerSheetText.h"
#include "answering/OptionKeys.h"
#include "answering/QuestionTexts.h"
#include "store/SharedState.h"

#include <QKeyEvent>
#include <QTest>

using QuestionTexts::KeyIndent;

namespace {
// Builds a run of n spaces for the expected fixed-width texts.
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
        // The letter comes from the option's index, 0 giving A and 4 giving E, even when the
        // option text is empty.
        QCOMPARE(QuestionTexts::option(0, QStringLiteral("甲")), QStringLiteral("A.  甲"));
        QCOMPARE(QuestionTexts::option(4, QString()), QStringLiteral("E.  "));
        // KeyIndent picks the spaces put before the key: seven, none or one.
        QCOMPARE(QuestionTexts::key(QStringLiteral("ACD"), KeyIndent::Seven),
                 QStringLiteral("正确答案：\r\r       ACD"));
        QCOMPARE(QuestionTexts::key(QStringLiteral("北京"), KeyIndent::None),
                 QStringLiteral("正确答案：\r\r北京"));
        QCOMPARE(QuestionTexts::key(QStringLiteral("北京"), KeyIndent::One),
                 QStringLiteral("正确答案：\r\r 北京"));
        QCOMPARE(QuestionTexts::trueFalseOption(1, false), QStringLiteral("错误"));
        // The spaced form of a true/false caption is selected by the second argument.
        QCOMPARE(QuestionTexts::trueFalseOption(0, true), QStringLiteral("正 确"));
    }

    // Only runs a line cannot break get break chances, between every two characters (never
    // inside a surrogate pair); text that breaks by itself is left alone.
    void wrappable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrappable");
        // The zero-width space is the break chance that gets inserted.
        const QString z(QChar(0x200B));
        QTest::newRow("short words") << "a short sentence"
                                     << "a short sentence";
        QTest::newRow("chinese") << "张三丰阿依古丽买提学习计算机应用基础"
                                 << "张三丰阿依古丽买提学习计算机应用基础";
        // Twelve digits stay as they are, while thirteen get breaks, so the threshold lies at
        // thirteen characters. The split with mid(1, n) drops the leading empty piece and leaves
        // one piece per character.
        QTest::newRow("twelve digits") << "123456789012"
                                       << "123456789012";
        QTest::newRow("thirteen digits")
            << "1234567890123" << QString("1234567890123").split("").mid(1, 13).join(z);
        // Only the long run after "A.  " gets breaks; the prefix stays as it was.
        QTest::newRow("after a word")
            << "A.  abcdefghijklmnopq"
            << "A.  " + QString("abcdefghijklmnopq").split("").mid(1, 17).join(z);
        // Mathematical letters lie outside the basic plane: two UTF-16 units each.
        QTest::newRow("surrogates")
            << QString("𝐀").repeated(13) << QStringList(13, QString("𝐀")).join(z);
    }
    void wrappable()
    {
        QFETCH(QString, text);
        QFETCH(QString, wrappable);
        QCOMPARE(QuestionTexts::wrappable(text), wrappable);
    }

    // Letters and digits choose by place, Y/N only on a true/false question, nothing beyond the
    // options there are or with Alt/Ctrl held; arrows go round the ends.
    void optionKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("trueFalse");
        QTest::addColumn<int>("option");
        // The last column is the chosen option index, or -1 when the key selects nothing.
        QTest::newRow("B") << int(Qt::Key_B) << 0 << 4 << false << 1;
        QTest::newRow("E of five") << int(Qt::Key_E) << 0 << 5 << false << 4;
        QTest::newRow("E of four") << int(Qt::Key_E) << 0 << 4 << false << -1;
        QTest::newRow("3") << int(Qt::Key_3) << 0 << 4 << false << 2;
        // The keypad and Shift modifiers are accepted, unlike Alt and Ctrl.
        QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << 4 << false << 0;
        QTest::newRow("shift C") << int(Qt::Key_C) << int(Qt::ShiftModifier) << 4 << false << 2;
        QTest::newRow("alt B") << int(Qt::Key_B) << int(Qt::AltModifier) << 4 << false << -1;
        QTest::newRow("ctrl A") << int(Qt::Key_A) << int(Qt::ControlModifier) << 4 << false << -1;
        QTest::newRow("Y true/false") << int(Qt::Key_Y) << 0 << 2 << true << 0;
        QTest::newRow("N true/false") << int(Qt::Key_N) << 0 << 2 << true << 1;
        QTest::newRow("N single") << int(Qt::Key_N) << 0 << 4 << false << -1;
        QTest::newRow("C true/false") << int(Qt::Key_C) << 0 << 2 << true << -1;
    }
    void optionKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, options);
        QFETCH(bool, trueFalse);
        QFETCH(int, option);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(OptionKeys::optionFor(event, options, trueFalse), option);
    }
    void arrows()
    {
        // From the last of four options, Down wraps to 0, and from the first, Up wraps to 3. With
        // two options, Left and Right both move to the other one. Tab is not an arrow and gives
        // -1.
        QCOMPARE(OptionKeys::arrowTarget(Qt::Key_Down, 0, 4), 1);
        QCOMPARE(OptionKeys::arrowTarget(Qt::Key_Down, 3, 4), 0);
        QCOMPARE(OptionKeys::arrowTarget(Qt::Key_Up, 0, 4), 3);
        QCOMPARE(OptionKeys::arrowTarget(Qt::Key_Left, 1, 2), 0);
        QCOMPARE(OptionKeys::arrowTarget(Qt::Key_Right, 1, 2), 0);
        QCOMPARE(OptionKeys::arrowTarget(Qt::Key_Tab, 1, 4), -1);
    }

    void headings_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("heading");
        QTest::newRow("single") << 1 << "\r  单项选择题选项：";
        QTest::newRow("multiple") << 2 << "\r  多项选择题选项：";
        QTest::newRow("true/false") << 3 << "\r  判断题选项：";
        // The fill-in heading starts with two line breaks, the others with one.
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
        // Splitting at "\r" gives an empty first piece and an empty piece between every two lines.
        // The total is 10 + 5 + 5 + 0 = 20.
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
        // One group per 25 questions, at most three, so 100 questions still give three groups.
        // Exam groups are 15 spaces apart and practice groups 6 apart.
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
        // The mark passed in is placed as given, between 2 and 3 spaces.
        QTest::newRow("unanswered, marked")
            << unansweredRow(QStringLiteral("  *"), 2, QStringLiteral("B"))
            << sp(2) + "  *" + sp(3) + "02" + sp(18) + "B";
        QTest::newRow("single right") << answeredRow(QStringLiteral("   "), 1, QStringLiteral(" √"),
                                                     QStringLiteral("A"), QStringLiteral("A"))
                                      << sp(5) + sp(3) + "01" + sp(1) + " √" + "A" + sp(13) + "A";
        // "AB   " and "AB" both fill a 14-wide answer field, so either gives the same row.
        QTest::newRow("multiple wrong")
            << answeredRow(QStringLiteral("   "), 9, QStringLiteral("x  "), QStringLiteral("AB   "),
                           QStringLiteral("ACD"))
            << sp(8) + "09" + sp(1) + "x  " + "AB" + sp(12) + "ACD";
        // A three-digit number takes one extra column, and a fill-in answer is cut to its first 14
        // characters.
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
        // Counts are right-aligned in two columns ("10", " 7"), and the score is 7 right × 2
        // points = 14.
        QCOMPARE(scoreLine(QStringLiteral("单选题"), 10, 7, 2),
                 QStringLiteral("单选题一共 10 题，单选题答对  7题,每题2分    得分是：14分\r"));
        QCOMPARE(twoCharField(0), QStringLiteral(" 0"));
        // Numbers above two digits keep only their last two digits, so 123 becomes "23".
        QCOMPARE(twoCharField(123), QStringLiteral("23"));
        QCOMPARE(totalLine(38), QStringLiteral("您的总的得分是：38分"));
    }
};

// Only strings and key events are checked, so no widget application is created.
QTEST_GUILESS_MAIN(TestAnsweringTexts)
#include "tst_answering_texts.moc"
