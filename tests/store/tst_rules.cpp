/*
 * Checks the pure rules behind answering and the clock captions. AnswerRules turns a question type
 * plus a choice bitmask or typed text into answer text, compares that text with a key, and maps a
 * question index to its type. CountdownCaption builds each window's caption from a SharedState. In
 * the caption tests, StartTime and the previous tick's ClockNow are set first, then tick is called
 * with a later stamp. The caption reflects the time between StartTime and the previous stamp, and
 * tick then stores the new stamp in ClockNow.
 */
#include "store/AnswerRules.h"
#include "store/CountdownCaption.h"
#include "store/SharedState.h"

#include <QtTest>

// Each *_data slot declares named columns and rows; QtTest runs the slot of the same name without
// the suffix once per row, where QFETCH reads that row's values.
class TestRules : public QObject
{
    Q_OBJECT

private slots:
    // Mask bits stand for the options in order, with bit 0 for A, so 13 = 1 + 4 + 8 renders A, C
    // and D. Single choice and true/false render one character and multiple choice five, padded
    // with spaces. A single-choice mask with two bits set renders as unanswered. True/false uses
    // bit 0 for Y and bit 1 for N. Fill-in text passes through unchanged, and an empty answer
    // stays empty rather than becoming a space.
    void rendering_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("text");
        QTest::newRow("single C") << 1 << 4 << ""
                                  << "C";
        QTest::newRow("single unanswered") << 1 << 0 << ""
                                           << " ";
        QTest::newRow("single two bits") << 1 << 3 << ""
                                         << " ";
        QTest::newRow("multi 13") << 2 << 13 << ""
                                  << "ACD  ";
        QTest::newRow("multi 31") << 2 << 31 << ""
                                  << "ABCDE";
        QTest::newRow("multi unanswered") << 2 << 0 << ""
                                          << "     ";
        QTest::newRow("tf true") << 3 << 1 << ""
                                 << "Y";
        QTest::newRow("tf false") << 3 << 2 << ""
                                  << "N";
        QTest::newRow("tf unanswered") << 3 << 0 << ""
                                       << " ";
        QTest::newRow("fill as typed") << 4 << 0 << " Ab c "
                                       << " Ab c ";
        QTest::newRow("fill unanswered") << 4 << 0 << ""
                                         << "";
    }
    void rendering()
    {
        QFETCH(int, type);
        QFETCH(int, mask);
        QFETCH(QString, fill);
        QFETCH(QString, text);
        // The type column holds the enum's integer value and is cast back here; by the row names,
        // 1 to 4 are single choice, multiple choice, true/false and fill-in.
        QCOMPARE(AnswerRules::render(QuestionType(type), mask, fill), text);
    }

    // The rows fix how matches compares. Letters ignore case and leading or trailing spaces, but
    // order and inner spaces count, so "ABD  " fails against both "DBA" and "A B D". A blank
    // answer matches only an empty key, and "Y" matches "y" but not the last row's key.
    void comparison_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("right");
        QTest::newRow("lower-case key") << "ACD  "
                                        << "acd" << true;
        QTest::newRow("subset") << "AC   "
                                << "ACD" << false;
        QTest::newRow("key out of order") << "ABD  "
                                          << "DBA" << false;
        QTest::newRow("inner spaces in key") << "ABD  "
                                             << "A B D" << false;
        QTest::newRow("fill case and spaces") << "  Cpu "
                                              << "CPU" << true;
        QTest::newRow("fill inner spaces") << "C PU"
                                           << "CPU" << false;
        QTest::newRow("blank against empty key") << " "
                                                 << "" << true;
        QTest::newRow("blank against key") << " "
                                           << "A" << false;
        QTest::newRow("tf against y") << "Y"
                                      << "y" << true;
        QTest::newRow("tf against 正确") << "Y"
                                         << "正确" << false;
    }
    void comparison()
    {
        QFETCH(QString, answer);
        QFETCH(QString, key);
        QFETCH(bool, right);
        QCOMPARE(AnswerRules::matches(answer, key), right);
    }

    // The counts are 2 single, 0 multiple, 1 true/false and 1 fill-in, and the expectations count
    // indices from 0. Indices 0 and 1 are single choice and the empty multiple-choice range takes
    // none, so index 2 is true/false and index 3 fill-in.
    void typeByIndex()
    {
        PaperConfig c;
        c.SCNo = 2;
        c.SMNo = 0;
        c.SJNo = 1;
        c.STNo = 1;
        QCOMPARE(AnswerRules::typeAtIndex(1, c), QuestionType::SingleChoice);
        QCOMPARE(AnswerRules::typeAtIndex(2, c), QuestionType::TrueFalse);
        QCOMPARE(AnswerRules::typeAtIndex(3, c), QuestionType::FillIn);
    }

    // Captions of the three windows for one tick, given the seconds elapsed before the tick,
    // the display mode and the mode; "exam" style also checks the exam window's prefix.
    void captions_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("countUp");
        QTest::addColumn<bool>("examMode");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("secondOfClock");
        QTest::addColumn<QString>("caption");
        // The 90-minute limit that captions() sets through JSsj, in seconds: 5400. With 60 s
        // elapsed in count-down, 5400 − 60 = 5340 s shows as 01:29:00.
        const int limit = 90 * 60;
        QTest::newRow("exam window, left") << "exam" << false << true << 60 << 0
                                           << "001 张三   总共时间为：90分钟 现在还剩时：01:29:00";
        QTest::newRow("exam window, used") << "exam" << true << true << 61 << 0
                                           << "001 张三   总共时间为：90分钟 现已用时：00:01:01";
        // In count-down the overtime caption starts at exactly the limit and shows 00:00:00, while
        // count-up switches only once elapsed passes the limit.
        QTest::newRow("exam window, down at the limit")
            << "exam" << false << true << limit << 0
            << "001 张三    现在已超时：00:00:00  时间超过，请结束考试！";
        QTest::newRow("exam window, up at the limit: no notice yet")
            << "exam" << true << true << limit << 0
            << "001 张三   总共时间为：90分钟 现已用时：01:30:00";
        // secondOfClock is the seconds field of the previous stamp. When it is odd the notice is
        // replaced by one space; when even the notice is shown.
        QTest::newRow("exam window, up over, odd second blinks")
            << "exam" << true << true << limit + 1 << 1
            << "001 张三   总共时间为：90分钟 现已用时：01:30:01 ";
        QTest::newRow("question window, left")
            << "question" << false << true << 0 << 0
            << "001 张三    总共时间为：90分钟 现在还剩时：01:30:00";
        QTest::newRow("question window, used")
            << "question" << true << true << 5 << 0
            << "   001 张三      总共时间为：90分钟 现在已用时：00:00:05";
        QTest::newRow("question window, practice up over")
            << "question" << true << false << limit + 2 << 2
            << "   001 张三      总共时间为：90分钟 现在已用时：01:30:02  "
               "时间已经超过，要结束练习！";
        QTest::newRow("question window, practice down over")
            << "question" << false << false << limit + 62 << 2
            << "001 张三     现在已超时：00:01:02  时间已经超过，请结束练习！";
        QTest::newRow("answer sheet, exam down over")
            << "sheet" << false << true << limit + 10 << 4
            << "001 张三     现在已超时：00:00:10  时间已经超过，请立刻结束考试！";
        QTest::newRow("answer sheet, practice up over")
            << "sheet" << true << false << limit + 10 << 4
            << "   001 张三      总共时间为：90分钟 现在已用时：01:30:10  "
               "时间已经超过，要抓紧时间哦！";
    }
    void captions()
    {
        QFETCH(QString, window);
        QFETCH(bool, countUp);
        QFETCH(bool, examMode);
        QFETCH(int, elapsed);
        QFETCH(int, secondOfClock);
        QFETCH(QString, caption);
        SharedState s;
        s.candidate = {"001", "张三"};
        s.paperConfig.JSsj = 90;
        s.paperConfig.ZFjs = countUp;
        s.paperConfig.LxKs = examMode;
        s.DurationText = "01:30:00";
        s.StartTime =
            QDateTime(QDate(2026, 6, 1), QTime(8, 0, 0)).addSecs(-(elapsed - secondOfClock));
        s.ClockNow = s.StartTime.addSecs(elapsed);
        QCOMPARE(s.ClockNow.time().second(), secondOfClock);
        CountdownCaption c(window == "exam"       ? CountdownStyle::examWindow()
                           : window == "question" ? CountdownStyle::questionWindow()
                                                  : CountdownStyle::answerSheet());
        // tick receives a stamp one second on, yet the expected captions reflect the elapsed time
        // up to the previous stamp.
        const QDateTime now = s.ClockNow.addSecs(1);
        QCOMPARE(c.tick(s, now), caption);
        // tick must store the stamp it was given as the new ClockNow, so the next tick measures
        // from it.
        QCOMPARE(s.ClockNow, now);
    }

    // The system clock carries milliseconds; the caption counts the seconds of the two stamps,
    // and the blink reads the seconds of the previous tick's stamp.
    void captionsWithMilliseconds_data()
    {
        QTest::addColumn<bool>("countUp");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("previousTick");
        QTest::addColumn<QString>("caption");
        // Elapsed time is a difference of whole seconds. From 0.900 s to 60.100 s is 59.2 s of
        // real time but 60 − 0 = 60 counted seconds, giving 5400 − 60 = 5340 s, shown as 01:29:00.
        QTest::newRow("left, stamps across a second")
            << false << QTime(8, 0, 0, 900) << QTime(8, 1, 0, 100)
            << "001 张三    总共时间为：90分钟 现在还剩时：01:29:00";
        QTest::newRow("left, late in the second")
            << false << QTime(8, 0, 0, 100) << QTime(8, 1, 0, 999)
            << "001 张三    总共时间为：90分钟 现在还剩时：01:29:00";
        QTest::newRow("used, even second")
            << true << QTime(8, 0, 0, 999) << QTime(8, 0, 42, 1)
            << "   001 张三      总共时间为：90分钟 现在已用时：00:00:42";
        // The milliseconds here span 5399.5 s, still in time, but the seconds fields differ by
        // 5400, so the caption already shows overtime.
        QTest::newRow("down, at the limit by the seconds")
            << false << QTime(8, 0, 0, 700) << QTime(9, 30, 0, 200)
            << "001 张三     现在已超时：00:00:00  时间已经超过，请立刻结束考试！";
        QTest::newRow("down, at the limit, odd second blinks")
            << false << QTime(8, 0, 0, 700) << QTime(9, 30, 1, 200)
            << "001 张三     现在已超时：00:00:01 ";
    }
    void captionsWithMilliseconds()
    {
        QFETCH(bool, countUp);
        QFETCH(QTime, start);
        QFETCH(QTime, previousTick);
        QFETCH(QString, caption);
        SharedState s;
        s.candidate = {"001", "张三"};
        s.paperConfig.JSsj = 90;
        s.paperConfig.ZFjs = countUp;
        s.paperConfig.LxKs = true;
        s.DurationText = "01:30:00";
        s.StartTime = QDateTime(QDate(2026, 6, 1), start);
        s.ClockNow = QDateTime(QDate(2026, 6, 1), previousTick);
        CountdownCaption c(CountdownStyle::questionWindow());
        // The new stamp is 1003 ms on and off the whole second; only the previous stamp decides
        // the caption.
        QCOMPARE(c.tick(s, s.ClockNow.addMSecs(1003)), caption);
    }

    // In the time-used display the blink rule runs before the time is up too: from the first odd
    // second on the caption ends with one space, even on the following even seconds.
    void blinkBeforeTheTimeIsUp()
    {
        SharedState s;
        s.candidate = {"001", "张三"};
        s.paperConfig.JSsj = 90;
        s.paperConfig.ZFjs = true;
        s.paperConfig.LxKs = true;
        s.DurationText = "01:30:00";
        // Each tick moves 1000 ms, so the previous stamps read 10, 11 and 12 seconds past a start
        // whose seconds field is 0.
        s.StartTime = QDateTime(QDate(2026, 6, 1), QTime(8, 0, 0, 250));
        s.ClockNow = QDateTime(QDate(2026, 6, 1), QTime(8, 0, 10, 600));
        CountdownCaption c(CountdownStyle::questionWindow());
        QStringList captions;
        for (int i = 0; i < 3; ++i)
            captions << c.tick(s, s.ClockNow.addMSecs(1000));
        const QString lead = "   001 张三      总共时间为：90分钟 现在已用时：";
        QCOMPARE(captions,
                 QStringList({lead + "00:00:10", lead + "00:00:11 ", lead + "00:00:12 "}));
        QCOMPARE(c.notice(), QString(" "));
    }

    void noticeBlinksOnceOverTime()
    {
        SharedState s;
        // One minute gives a 60 s limit. Starting from 59 s, the four ticks read previous stamps
        // at 59, 60, 61 and 62 s. These are in time, at the limit with the notice, odd and blanked
        // to one space, and even and shown again.
        s.paperConfig.JSsj = 1;
        s.paperConfig.LxKs = true;
        s.DurationText = "00:01:00";
        s.StartTime = QDateTime(QDate(2026, 6, 1), QTime(8, 0, 0));
        s.ClockNow = s.StartTime.addSecs(59);
        CountdownCaption c(CountdownStyle::questionWindow());
        QStringList notices;
        for (int i = 0; i < 4; ++i) {
            c.tick(s, s.ClockNow.addSecs(1));
            notices << c.notice();
        }
        // 59 s is odd but still in time: the notice is neither set nor shown.
        QCOMPARE(notices, QStringList({"", "  时间已经超过，请立刻结束考试！", " ",
                                       "  时间已经超过，请立刻结束考试！"}));
    }
};

// Expands to a main that runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
