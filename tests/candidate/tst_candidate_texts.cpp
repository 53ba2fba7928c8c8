/*
 * Checks the text builders in CandidateTexts. durationOf splits minutes into two-digit hour and
 * minute fields, and three number forms pad or cut integers. examModeText and practiceModeText
 * build the paper description from a PaperConfig, while paperList and startPasswordConfirmation
 * build the paper choices and the confirmation text. Lines are joined with a bare carriage return
 * held in CR, and each expected text is written out in full so spacing and padding are compared
 * exactly.
 */
#include "BankInit.h"
#include "candidate/CandidateTexts.h"
#include "store/SharedState.h"

#include <QTest>

using namespace CandidateTexts;

namespace {

// The texts separate lines with "\r" alone, not "\r\n".
const QString CR = QStringLiteral("\r");

// The sample course's paper with 5 single-choice and 20 multiple-choice questions: one needs
// the space, one does not.
store::PaperConfig examplePaper()
{
    // Every other field comes from the default paper; the expected texts below show what it holds,
    // such as 3 fixed papers and scores of 2, 3 and 1.
    store::PaperConfig p = BankInit::defaultPaper();
    // 5 has one digit and gets a leading space in the per-type line, while 20 fills both places.
    p.SCNo = 5;
    p.SMNo = 20;
    p.SJNo = 10;
    p.STNo = 0;
    // Totals traced: 5+20+10+0 = 35 questions and 5·2+20·3+10·1+0·4 = 80 points, as in the
    // expected texts.
    p.STfs = 4;
    return p;
}

} // namespace

class TestCandidateTexts : public QObject
{
    Q_OBJECT

private slots:
    void durationFromMinutes_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("mins");
        QTest::addColumn<QString>("text");
        QTest::newRow("90") << 90 << "01"
                            << "30"
                            << "01:30:00";
        // Hours count whole sixties: 59 gives 00 and 59, while 60 gives 01 and 00.
        QTest::newRow("59") << 59 << "00"
                            << "59"
                            << "00:59:00";
        QTest::newRow("60") << 60 << "01"
                            << "00"
                            << "01:00:00";
        QTest::newRow("120") << 120 << "02"
                             << "00"
                             << "02:00:00";
        QTest::newRow("5") << 5 << "00"
                           << "05"
                           << "00:05:00";
        QTest::newRow("179") << 179 << "02"
                             << "59"
                             << "02:59:00";
        QTest::newRow("0") << 0 << "00"
                           << "00"
                           << "00:00:00";
        // Outside the configured range: computed the same way, never failing.
        QTest::newRow("200") << 200 << "02"
                             << "80"
                             << "02:80:00";
        // A negative count of minutes gives all zeros.
        QTest::newRow("negative") << -5 << "00"
                                  << "00"
                                  << "00:00:00";
    }
    void durationFromMinutes()
    {
        QFETCH(int, minutes);
        QFETCH(QString, hours);
        QFETCH(QString, mins);
        QFETCH(QString, text);
        const Duration d = durationOf(minutes);
        QCOMPARE(d.hours, hours);
        QCOMPARE(d.minutes, mins);
        QCOMPARE(d.text, text);
    }

    void numberForms_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("spaced");
        QTest::addColumn<QString>("twoPlace");
        // For zero and above, spaced adds one leading space whatever the length, while twoPlace
        // right-aligns in two places and keeps only the last two digits (125 gives 25); a negative
        // number is unchanged in all three forms.
        QTest::newRow("0") << 0 << "0"
                           << " 0"
                           << " 0";
        QTest::newRow("5") << 5 << "5"
                           << " 5"
                           << " 5";
        QTest::newRow("20") << 20 << "20"
                            << " 20"
                            << "20";
        QTest::newRow("100") << 100 << "100"
                             << " 100"
                             << "00";
        QTest::newRow("125") << 125 << "125"
                             << " 125"
                             << "25";
        QTest::newRow("-3") << -3 << "-3"
                            << "-3"
                            << "-3";
    }
    void numberForms()
    {
        QFETCH(int, n);
        QFETCH(QString, plain);
        QFETCH(QString, spaced);
        QFETCH(QString, twoPlace);
        QCOMPARE(plainNumber(n), plain);
        QCOMPARE(spacedNumber(n), spaced);
        QCOMPARE(twoPlaceNumber(n), twoPlace);
    }

    void examModeTextHasEveryNumberInItsForm()
    {
        // The per-type counts use the two-place form (" 5", "20", " 0"), while the total and the
        // full score use the spaced form (" 35", " 80").
        const QString expected = "张三同学，你已进入计算机应用基础" + CR + CR +
                                 "该考试模式含3套固定考卷和一套随机组卷, 总共4套。" + CR +
                                 " 每套含：单选题 5道，每道2分；多选题20道，每道3分；" + CR +
                                 "         是非题10道，每道1分；填空题 0道，每道4分；" + CR +
                                 "         总共 35道题，满分为： 80分。" + CR +
                                 "请按照监考教师的要求选择你的相应题号，切莫搞错！";
        QCOMPARE(examModeText(examplePaper(), "张三"), expected);
    }

    void practiceModeTextSharesThePaperLines()
    {
        // The practice text opens with a CR and a welcome line, then repeats the exam text's paper
        // lines, naming practice papers instead of exam papers.
        const QString expected = CR + " 欢迎你进入练习模式进行练习" + CR + CR +
                                 "该练习模式含3套固定练习卷和一套随机组卷, 总共4套。" + CR +
                                 " 每套含：单选题 5道，每道2分；多选题20道，每道3分；" + CR +
                                 "         是非题10道，每道1分；填空题 0道，每道4分；" + CR +
                                 "         总共 35道题，满分为： 80分。" + CR +
                                 "你可以自行查看练习的成绩。";
        QCOMPARE(practiceModeText(examplePaper()), expected);
    }

    void threeDigitCountsKeepTheirLastTwoDigits()
    {
        store::PaperConfig p = examplePaper();
        // With no fixed papers the text counts 0 fixed and the one random paper, 1 in all.
        p.ZNo = 0;
        p.SCNo = 100;
        p.SMNo = 0;
        p.SJNo = 0;
        p.STNo = 1;
        // An empty name makes the text start directly with 同学.
        const QString text = examModeText(p, QString());
        QVERIFY(text.startsWith("同学，你已进入计算机应用基础" + CR + CR +
                                "该考试模式含0套固定考卷和一套随机组卷, 总共1套。" + CR));
        // 100 single-choice questions show as 00 in the per-type line, but the totals stay whole:
        // 100+1 = 101 questions and 100·2+1·4 = 204 points.
        QVERIFY(text.contains(" 每套含：单选题00道，每道2分；多选题 0道，每道3分；" + CR));
        QVERIFY(text.contains("         总共 101道题，满分为： 204分。" + CR));
    }

    void largestCountsAndPointsAreShownWhole()
    {
        store::PaperConfig p = examplePaper();
        // 32767 is the largest 16-bit signed value. Four such counts sum to 131068, and four
        // products of 32767·32767 sum to 4294705156, which exceeds a signed 32-bit int, so that
        // total is shown whole.
        p.SCNo = p.SMNo = p.SJNo = p.STNo = 32767;
        p.SCfs = p.SMfs = p.SJfs = p.STfs = 32767;
        QVERIFY(
            practiceModeText(p).contains("         总共 131068道题，满分为： 4294705156分。" + CR));
    }

    void paperList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("examMode");
        QTest::addColumn<QStringList>("entries");
        // With no fixed papers, only the random paper is listed.
        QTest::newRow("exam, none") << 0 << true << QStringList{"随机组卷"};
        QTest::newRow("practice, none") << 0 << false << QStringList{"随机组卷"};
        // Fixed paper numbers are zero-padded to two digits, and the random paper always comes
        // last.
        QTest::newRow("exam, 3") << 3 << true
                                 << QStringList{"第01套试卷", "第02套试卷", "第03套试卷",
                                                "随机组卷"};
        QTest::newRow("practice, 3")
            << 3 << false
            << QStringList{"第01套练习卷", "第02套练习卷", "第03套练习卷", "随机组卷"};
    }
    void paperList()
    {
        QFETCH(int, count);
        QFETCH(bool, examMode);
        QFETCH(QStringList, entries);
        QCOMPARE(CandidateTexts::paperList(count, examMode), entries);
    }

    void startPasswordConfirmation_data()
    {
        QTest::addColumn<int>("paperIndex");
        QTest::addColumn<QString>("paperText");
        // With a count of 3, index 3 names that fixed paper without padding, while index 4 (count
        // + 1) is the random paper.
        QTest::newRow("fixed paper 3") << 3 << "第3套试卷；";
        QTest::newRow("random paper") << 4 << "随机组卷；";
        // Index 0 is not the random paper's index, so it is named like a fixed paper.
        QTest::newRow("typed text") << 0 << "第0套试卷；";
    }
    void startPasswordConfirmation()
    {
        QFETCH(int, paperIndex);
        QFETCH(QString, paperText);
        // The confirmation opens with 24 spaces of indent before its first line.
        const QString expected = QString(24, ' ') + "请再次确认：" + CR + CR +
                                 "你的学号是：2024001，姓名是：李四，你选的是" + paperText + CR +
                                 CR + "如果正确，请等待监考教师发布开考密码，且将密码键入后" + CR +
                                 CR + "按'开始考试'按钮，否则按'重新登录'按钮。";
        QCOMPARE(CandidateTexts::startPasswordConfirmation("2024001", "李四", paperIndex, 3),
                 expected);
    }
};

// No application object is created, since these functions only build strings.
QTEST_APPLESS_MAIN(TestCandidateTexts)
#include "tst_candidate_texts.moc"
