/*
 * Tests the answer-sheet logic that needs no windows: rendering choice masks as answer text,
 * comparing answers with keys, grading a paper slot by slot and scoring it per question type. It
 * also covers question-id arithmetic, option-mask conversions, the paper-size check and the
 * countdown caption. Most cases are table-driven: a _data function names rows, and the test
 * function fetches one row, calls a paper:: function and compares the result with the expected
 * value. Types travel as ints cast to paper::QuestionType, where 1 is single choice, 2 multiple
 * choice, 3 true/false and 4 fill-in. The caption tests build CountdownFacts and a clock stamp,
 * then call tick, which advances that stamp.
 */
#include "paper/AnswerRules.h"
#include "paper/CountdownCaption.h"
#include "paper/Grading.h"
#include "paper/OptionMasks.h"
#include "paper/PaperSupply.h"
#include "paper/PaperTotal.h"
#include "paper/QuestionIds.h"

#include <QTest>

class TestPaper : public QObject
{
    Q_OBJECT

private slots:
    void rendering_data()
    {
        // mask holds one bit per option, bit 0 for A; fill is read only by the fill-in rows.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("text");
        QTest::newRow("single C") << 1 << 4 << ""
                                  << "C";
        QTest::newRow("single unanswered") << 1 << 0 << ""
                                           << " ";
        // A single-choice mask with more than one bit, here 3 for A and B, renders as a blank, the
        // same as no answer.
        QTest::newRow("single two bits") << 1 << 3 << ""
                                         << " ";
        // 13 = 1 + 4 + 8 sets A, C and D; multiple choice packs the set letters to the left and
        // pads to five characters.
        QTest::newRow("multi 13") << 2 << 13 << ""
                                  << "ACD  ";
        QTest::newRow("multi 31") << 2 << 31 << ""
                                  << "ABCDE";
        QTest::newRow("multi unanswered") << 2 << 0 << ""
                                          << "     ";
        // For true/false, bit 0 renders as Y and bit 1 as N.
        QTest::newRow("tf true") << 3 << 1 << ""
                                 << "Y";
        QTest::newRow("tf false") << 3 << 2 << ""
                                  << "N";
        QTest::newRow("tf unanswered") << 3 << 0 << ""
                                       << " ";
        // Fill-in text is rendered exactly as typed, surrounding spaces included; trimming happens
        // only when comparing.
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
        QCOMPARE(paper::renderAnswer(paper::QuestionType(type), mask, fill), text);
    }

    void comparison_data()
    {
        // Comparison ignores letter case and leading or trailing spaces on either side, but keeps
        // letter order and inner spaces.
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
        // A blank answer matches an empty key because both strip to nothing; the same holds for a
        // key made only of spaces.
        QTest::newRow("blank against empty key") << " "
                                                 << "" << true;
        QTest::newRow("blank against key") << " "
                                           << "A" << false;
        QTest::newRow("tf against y") << "Y"
                                      << "y" << true;
        // A key spelt out in words does not match the rendered Y, so true/false keys must use the
        // letters.
        QTest::newRow("tf against 正确") << "Y"
                                         << "正确" << false;
        QTest::newRow("blank against spaces key") << " "
                                                  << "  " << true;
        QTest::newRow("empty fill against empty key") << ""
                                                      << "" << true;
    }
    void comparison()
    {
        QFETCH(QString, answer);
        QFETCH(QString, key);
        QFETCH(bool, right);
        QCOMPARE(paper::matches(answer, key), right);
    }

    void onlySpacesAreStripped_data()
    {
        // Only U+0020 counts as a space: tabs and the ideographic space U+3000 survive, as the
        // last two rows show.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("around") << "  ab c  "
                                << "ab c";
        QTest::newRow("only spaces") << "   "
                                     << "";
        QTest::newRow("tab kept") << "\tab\t "
                                  << "\tab\t";
        QTest::newRow("ideographic space kept") << "\u3000ab"
                                                << "\u3000ab";
    }
    void onlySpacesAreStripped()
    {
        QFETCH(QString, entry);
        QFETCH(QString, stripped);
        QCOMPARE(paper::stripSpaces(entry), stripped);
    }

    void typeByIndex()
    {
        // Indexes are zero-based over slots laid out by type: with {2, 0, 1, 1}, slots 0 and 1 are
        // single choice, the empty multiple-choice block takes no slot, slot 2 is true/false and
        // slot 3 fill-in.
        const paper::PerType asked{2, 0, 1, 1};
        QCOMPARE(paper::typeAtIndex(1, asked), paper::QuestionType::SingleChoice);
        QCOMPARE(paper::typeAtIndex(2, asked), paper::QuestionType::TrueFalse);
        QCOMPARE(paper::typeAtIndex(3, asked), paper::QuestionType::FillIn);
    }

    // Every answer is rendered and compared at its slot and counted for its type; slots past
    // the paper are left alone.
    void gradingAndScores()
    {
        // Six slots in all: 2 single, 1 multiple, 2 true/false, 1 fill-in; the seven-element
        // arrays leave slot 6 past the paper, and unset masks are zero.
        const paper::PerType asked{2, 1, 2, 1};
        const paper::PerType points{2, 3, 1, 4};
        const QStringList keys{"A", "C", "BE", "Y", "N", "内存"};
        // 18 = 2 + 16 sets B and E; slot 1 has mask 2, which renders as B against key C and is
        // wrong.
        std::array<quint8, 7> masks{1, 2, 18, 1, 1};
        std::array<QString, 7> fills;
        fills[5] = QStringLiteral(" 内存 ");

        const paper::Grade g = paper::grade(asked, {masks, fills, keys});
        // Slot 4 renders Y against key N and is wrong; slot 5's fill matches its key once the end
        // spaces are stripped.
        QCOMPARE(g.answers, QStringList({"A", "B", "BE   ", "Y", "Y", " 内存 "}));
        QCOMPARE(g.right, QList<bool>({true, false, true, true, false, true}));
        QCOMPARE(g.correct, (paper::CorrectCounts{1, 1, 1, 1}));
        // One right answer per type, so each per-type score equals that type's points, {2, 3, 1,
        // 4}, totalling 10.
        const paper::ExamScores scores = paper::ExamScores::of(g.correct, points);
        QCOMPARE(scores.perType, (paper::PerType{2, 3, 1, 4}));
        QCOMPARE(scores.total, 10);
    }

    void gradingStopsAtTheLastSlot()
    {
        std::array<quint8, 3> masks{1, 1, 1};
        std::array<QString, 3> fills;
        const std::array<QString, 3> keys{"A", "A", "A"};
        // Five single-choice questions are asked but only three slots exist, so grading stops
        // after slot 2 instead of reading past the arrays.
        const paper::Grade g = paper::grade({5, 0, 0, 0}, {masks, fills, keys});
        QCOMPARE(g.answers.size(), 3);
        QCOMPARE(g.correct, (paper::CorrectCounts{3, 0, 0, 0}));
    }

    void questionIds()
    {
        // An id is the type digit followed by the sequence padded to four digits, numerically type
        // × 10000 + sequence: true/false 12 gives 30012, and sequenceOf takes the last four digits
        // back.
        QCOMPARE(paper::questionIdText(paper::QuestionType::SingleChoice, 1), QString("10001"));
        QCOMPARE(paper::questionIdText(paper::QuestionType::FillIn, 9999), QString("49999"));
        QCOMPARE(paper::questionId(paper::QuestionType::TrueFalse, 12), 30012);
        QCOMPARE(paper::sequenceOf(20005), 5);
        QCOMPARE(paper::sequenceOf(19999), 9999);
    }

    // The one place a stored id's first digit becomes a type: only the ASCII digits 1 to 4 are
    // types, so a full-width or Arabic-Indic digit (which QChar::digitValue reads as a number)
    // is counted as no type, as the bank check reports it.
    void typeOfStoredId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("digit"); // 0: no type
        QTest::newRow("single") << "10001" << 1;
        QTest::newRow("multiple") << "29999" << 2;
        QTest::newRow("true/false") << "30012" << 3;
        QTest::newRow("fill-in") << "40001" << 4;
        // 0 and 5 are ASCII digits but not types.
        QTest::newRow("digit 0") << "00001" << 0;
        QTest::newRow("digit 5") << "50001" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letter") << "A0001" << 0;
        QTest::newRow("full-width 1") << QString::fromUtf8("１0001") << 0;
        QTest::newRow("Arabic-Indic 2") << QString::fromUtf8("٢0001") << 0;
    }
    void typeOfStoredId()
    {
        QFETCH(QString, id);
        QFETCH(int, digit);
        // typeOfId returns an empty optional for no type, which is mapped to 0 before comparing
        // with the digit column.
        const auto type = paper::typeOfId(id);
        QCOMPARE(type ? paper::typeDigit(*type) : 0, digit);
    }

    void recordPositions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("position");
        // recordPosition adds the held counts of the types before the id's own type to its
        // sequence; with held {30, 20, 15, 0}, fill-in 40001 gives 30 + 20 + 15 + 1 = 66.
        QTest::newRow("single") << 1 << 10007 << 7;
        QTest::newRow("multiple") << 2 << 20005 << 30 + 5;
        QTest::newRow("true/false") << 3 << 30012 << 30 + 20 + 12;
        QTest::newRow("fill-in") << 4 << 40001 << 30 + 20 + 15 + 1;
        // The sequence is added as it stands even when it exceeds that type's held count of 30.
        QTest::newRow("sequence 9999") << 1 << 19999 << 9999;
    }
    void recordPositions()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(int, position);
        QCOMPARE(paper::recordPosition(paper::QuestionType(type), {30, 20, 15, 0}, id), position);
    }

    void typeBlocksFollowEachOther()
    {
        // With asked {3, -1, 2, 4} and held {30, 20, 15, 10}, offset sums the held counts before a
        // type and firstSlot sums the asked counts before it: true/false starts at offset 50,
        // fill-in at offset 65 and slot 3 + 0 + 2 = 5.
        const auto blocks = paper::typeBlocks({3, -1, 2, 4}, {30, 20, 15, 10});
        QCOMPARE(blocks[2].type, paper::QuestionType::TrueFalse);
        QCOMPARE(blocks[2].offset, 50);
        QCOMPARE(blocks[2].held, 15);
        QCOMPARE(blocks[2].asked, 2);
        QCOMPARE(blocks[2].firstSlot, 3); // a negative count takes no slots
        QCOMPARE(blocks[3].offset, 65);
        QCOMPARE(blocks[3].firstSlot, 5);
    }

    void randomPaperFollowsTheFixedOnes()
    {
        // In these cases the result is true exactly when the first argument exceeds the second,
        // including a second argument of zero.
        QVERIFY(paper::isRandomPaper(6, 5));
        QVERIFY(!paper::isRandomPaper(5, 5));
        QVERIFY(!paper::isRandomPaper(0, 5));
        QVERIFY(paper::isRandomPaper(1, 0));
    }

    // Masks to options and back, including masks no option stands for.
    void singleChoiceMasks_data()
    {
        // exact is the option index only for a one-bit mask within A..D, else -1; nearest also
        // maps some other masks to an option, with -1 for none.
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("exact");
        QTest::addColumn<int>("nearest");
        QTest::newRow("none") << 0 << -1 << -1;
        QTest::newRow("A") << 1 << 0 << 0;
        QTest::newRow("D") << 8 << 3 << 3;
        // 3 and 5 both map to C, index 2, while 12 maps past D and so gives -1 like 16 and 255.
        QTest::newRow("3 rounds to C") << 3 << -1 << 2;
        QTest::newRow("5 rounds to C") << 5 << -1 << 2;
        QTest::newRow("12 rounds to past D") << 12 << -1 << -1;
        QTest::newRow("16") << 16 << -1 << -1;
        QTest::newRow("255") << 255 << -1 << -1;
    }
    void singleChoiceMasks()
    {
        QFETCH(int, mask);
        QFETCH(int, exact);
        QFETCH(int, nearest);
        QCOMPARE(paper::exactSingleOption(mask), exact);
        QCOMPARE(paper::nearestSingleOption(mask), nearest);
        // The round trip is checked only for one-bit masks, so singleChoiceMask(i) must give bit i
        // back: 0 gives 1, 3 gives 8.
        if (exact >= 0)
            QCOMPARE(int(paper::singleChoiceMask(exact)), mask);
    }

    void multipleChoiceMasks_data()
    {
        // In ticks an x marks a ticked option; back is the mask rebuilt from those ticks.
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("ticks"); // one character per option A..E
        QTest::addColumn<int>("back");
        QTest::newRow("none") << 0 << "-----" << 0;
        QTest::newRow("A C E") << 21 << "x-x-x" << 21;
        QTest::newRow("all") << 31 << "xxxxx" << 31;
        // Bits beyond E do not add a sixth option: 255 and 32 tick all five, so the rebuilt mask
        // is 31.
        QTest::newRow("past E ticks all") << 255 << "xxxxx" << 31;
        QTest::newRow("B C") << 6 << "-xx--" << 6;
        QTest::newRow("32 ticks all") << 32 << "xxxxx" << 31;
    }
    void multipleChoiceMasks()
    {
        QFETCH(int, mask);
        QFETCH(QString, ticks);
        QFETCH(int, back);
        const auto ticked = paper::multipleChoiceTicks(mask);
        QString seen;
        // Builds the x/- pattern from the five flags in option order so that each row's
        // expectation can be written as text.
        for (bool t : ticked)
            seen += t ? u'x' : u'-';
        QCOMPARE(seen, ticks);
        QCOMPARE(int(paper::multipleChoiceMask(ticked)), back);
    }

    void trueFalseMasks_data()
    {
        // The second argument of trueFalseOption selects the strict reading, where only masks 1
        // and 2 are answers; the lenient reading also maps mask 5 to option 1.
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("lenient");
        QTest::addColumn<int>("strict");
        QTest::newRow("none") << 0 << -1 << -1;
        QTest::newRow("true") << 1 << 0 << 0;
        QTest::newRow("false") << 2 << 1 << 1;
        QTest::newRow("other") << 5 << 1 << -1;
    }
    void trueFalseMasks()
    {
        QFETCH(int, mask);
        QFETCH(int, lenient);
        QFETCH(int, strict);
        QCOMPARE(paper::trueFalseOption(mask, false), lenient);
        QCOMPARE(paper::trueFalseOption(mask, true), strict);
        // The reverse mapping does not depend on the row: option 0 is mask 1 and option 1 is mask
        // 2.
        QCOMPARE(int(paper::trueFalseMask(0)), 1);
        QCOMPARE(int(paper::trueFalseMask(1)), 2);
    }

    // The answer on screen as the question window and the journal keep it: a group with nothing
    // checked keeps the answer, a fill-in question has no mask.
    void shownAnswerMasks_data()
    {
        // checked is the index of the checked radio button, -1 for none; ticks stands for the five
        // check boxes.
        QTest::addColumn<paper::QuestionType>("type");
        QTest::addColumn<int>("checked");
        QTest::addColumn<QString>("ticks"); // one character per option A..E
        QTest::addColumn<int>("mask");      // -1 for no mask
        using T = paper::QuestionType;
        QTest::newRow("single B") << T::SingleChoice << 1 << "-----" << 2;
        // Single choice reads only checked, so nothing checked gives no mask even with every box
        // ticked.
        QTest::newRow("single none") << T::SingleChoice << -1 << "xxxxx" << -1;
        QTest::newRow("multiple A E") << T::MultipleChoice << -1 << "x---x" << 17;
        // Multiple choice reads only the ticks: none ticked still yields mask 0, a real answer,
        // whereas the radio-based types give no mask.
        QTest::newRow("multiple none ticked") << T::MultipleChoice << 2 << "-----" << 0;
        QTest::newRow("true") << T::TrueFalse << 0 << "-----" << 1;
        QTest::newRow("false") << T::TrueFalse << 1 << "-----" << 2;
        QTest::newRow("true/false none") << T::TrueFalse << -1 << "-----" << -1;
        QTest::newRow("fill-in") << T::FillIn << 0 << "xxxxx" << -1;
    }
    void shownAnswerMasks()
    {
        QFETCH(paper::QuestionType, type);
        QFETCH(int, checked);
        QFETCH(QString, ticks);
        QFETCH(int, mask);
        paper::ShownChoice shown;
        shown.checked = checked;
        // ticks has exactly five characters in every row, so indexes 0 to 4 stay in range.
        for (int k = 0; k < 5; ++k)
            shown.ticked[k] = ticks[k] == u'x';
        const auto kept = paper::shownAnswerMask(type, shown);
        QCOMPARE(kept ? int(*kept) : -1, mask);
    }

    void paperTotal_data()
    {
        // A paper fits when the four counts add up to at most 101; otherwise the error message
        // names the total.
        QTest::addColumn<paper::PerType>("counts");
        QTest::addColumn<QString>("message"); // empty when the paper fits
        QTest::newRow("101") << paper::PerType{60, 20, 20, 1} << "";
        QTest::newRow("none") << paper::PerType{0, 0, 0, 0} << "";
        QTest::newRow("102 with the fill-in")
            << paper::PerType{60, 20, 19, 3}
            << "每卷的试题数 SCNo + SMNo + SJNo + STNo 共 102 题，超过了 101 题";
        // Four counts of 32767 add to 131068 in the message, so the sum is not cut to 16 bits.
        QTest::newRow("16-bit counts")
            << paper::PerType{32767, 32767, 32767, 32767}
            << "每卷的试题数 SCNo + SMNo + SJNo + STNo 共 131068 题，超过了 101 题";
    }
    void paperTotal()
    {
        QFETCH(paper::PerType, counts);
        QFETCH(QString, message);
        const auto checked = paper::checkPaperTotal(counts);
        // checkPaperTotal yields a value on success or an error with a kind and a message; an
        // empty message in the row marks the success case.
        QCOMPARE(checked.has_value(), message.isEmpty());
        if (!checked) {
            QCOMPARE(checked.error().message, message);
            QCOMPARE(checked.error().kind, base::Error::Kind::BadInput);
        }
    }

    void typeTitles()
    {
        QStringList titles;
        // typeIndex and typeAt, and typeDigit and typeOfDigit, must undo each other for every
        // listed type, and kQuestionTypes gives the types in the order the titles are expected.
        for (const paper::QuestionType type : paper::kQuestionTypes) {
            QCOMPARE(paper::typeAt(paper::typeIndex(type)), type);
            QCOMPARE(paper::typeOfDigit(paper::typeDigit(type)), type);
            titles << paper::typeTitle(type);
        }
        QCOMPARE(titles, QStringList({"单选题", "多选题", "判断题", "填空题"}));
        QVERIFY(!paper::typeOfDigit(0));
        QVERIFY(!paper::typeOfDigit(5));
    }

    // Captions of the three windows for one tick, given the seconds elapsed before the tick,
    // the display mode and the mode; "exam" style also checks the exam window's prefix.
    void captions_data()
    {
        // window picks the caption style; elapsed is whole seconds from start to the previous
        // tick, and secondOfClock is that tick's second of the minute, which drives the blink.
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("countUp");
        QTest::addColumn<bool>("examMode");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("secondOfClock");
        QTest::addColumn<QString>("caption");
        const int limit = 90 * 60;
        // limit is 90 minutes, 5400 s; counting down, 60 s elapsed leaves 5340 s, shown as
        // 01:29:00.
        QTest::newRow("exam window, left") << "exam" << false << true << 60 << 0
                                           << "001 张三   总共时间为：90分钟 现在还剩时：01:29:00";
        QTest::newRow("exam window, used") << "exam" << true << true << 61 << 0
                                           << "001 张三   总共时间为：90分钟 现已用时：00:01:01";
        // Counting down, reaching the limit switches to the over-time text at 00:00:00 with the
        // notice; counting up, the same moment still shows the used time.
        QTest::newRow("exam window, down at the limit")
            << "exam" << false << true << limit << 0
            << "001 张三    现在已超时：00:00:00  时间超过，请结束考试！";
        QTest::newRow("exam window, up at the limit: no notice yet")
            << "exam" << true << true << limit << 0
            << "001 张三   总共时间为：90分钟 现已用时：01:30:00";
        // Over time on an odd second the notice is replaced by one space, which makes it blink
        // from tick to tick.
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
        paper::CountdownFacts f;
        f.studentNo = "001";
        f.studentName = "张三";
        f.minutes = 90;
        f.countsUp = countUp;
        f.examMode = examMode;
        f.durationText = "01:30:00";
        // Start is placed so that clockNow lands exactly elapsed seconds after it, on second
        // secondOfClock: for elapsed 61 and second 0, start is 07:58:59 and clockNow 08:00:00.
        f.startTime =
            QDateTime(QDate(2026, 6, 1), QTime(8, 0, 0)).addSecs(-(elapsed - secondOfClock));
        QDateTime clockNow = f.startTime.addSecs(elapsed);
        QCOMPARE(clockNow.time().second(), secondOfClock);
        paper::CountdownCaption c(window == "exam"       ? paper::CountdownStyle::examWindow()
                                  : window == "question" ? paper::CountdownStyle::questionWindow()
                                                         : paper::CountdownStyle::answerSheet());
        // tick takes the previous stamp by reference, builds the caption from it and then replaces
        // it with the new stamp, as the last comparison checks.
        const QDateTime now = clockNow.addSecs(1);
        QCOMPARE(c.tick(f, clockNow, now), caption);
        QCOMPARE(clockNow, now);
    }

    // The system clock carries milliseconds; the caption counts the seconds of the two stamps,
    // and the blink reads the seconds of the previous tick's stamp.
    void captionsWithMilliseconds_data()
    {
        QTest::addColumn<bool>("countUp");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("previousTick");
        QTest::addColumn<QString>("caption");
        // Whole seconds are subtracted, not milliseconds: 08:00:00.900 to 08:01:00.100 is 59.2 s
        // yet counts as 60, leaving 01:29:00.
        QTest::newRow("left, stamps across a second")
            << false << QTime(8, 0, 0, 900) << QTime(8, 1, 0, 100)
            << "001 张三    总共时间为：90分钟 现在还剩时：01:29:00";
        QTest::newRow("left, late in the second")
            << false << QTime(8, 0, 0, 100) << QTime(8, 1, 0, 999)
            << "001 张三    总共时间为：90分钟 现在还剩时：01:29:00";
        // 08:00:00.999 to 08:00:42.001 is just over 41 s but counts as 42.
        QTest::newRow("used, even second")
            << true << QTime(8, 0, 0, 999) << QTime(8, 0, 42, 1)
            << "   001 张三      总共时间为：90分钟 现在已用时：00:00:42";
        // The real gap is 5399.5 s, but the seconds differ by 5400, so this is already over time;
        // second 0 is even, so the notice shows.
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
        paper::CountdownFacts f;
        f.studentNo = "001";
        f.studentName = "张三";
        f.minutes = 90;
        f.countsUp = countUp;
        f.examMode = true;
        f.durationText = "01:30:00";
        f.startTime = QDateTime(QDate(2026, 6, 1), start);
        QDateTime clockNow(QDate(2026, 6, 1), previousTick);
        paper::CountdownCaption c(paper::CountdownStyle::questionWindow());
        QCOMPARE(c.tick(f, clockNow, clockNow.addMSecs(1003)), caption);
    }

    // In the time-used display the blink rule runs before the time is up too: from the first odd
    // second on the caption ends with one space, even on the following even seconds.
    void blinkBeforeTheTimeIsUp()
    {
        paper::CountdownFacts f;
        f.studentNo = "001";
        f.studentName = "张三";
        f.minutes = 90;
        f.countsUp = true;
        f.examMode = true;
        f.durationText = "01:30:00";
        // Start at .250 and ticks at .600 keep the whole-second differences at 10, 11 and 12.
        f.startTime = QDateTime(QDate(2026, 6, 1), QTime(8, 0, 0, 250));
        QDateTime clockNow(QDate(2026, 6, 1), QTime(8, 0, 10, 600));
        paper::CountdownCaption c(paper::CountdownStyle::questionWindow());
        QStringList captions;
        // Each tick moves clockNow forward by 1000 ms, so the loop sees seconds 10, 11 and 12 in
        // turn.
        for (int i = 0; i < 3; ++i)
            captions << c.tick(f, clockNow, clockNow.addMSecs(1000));
        const QString lead = "   001 张三      总共时间为：90分钟 现在已用时：";
        QCOMPARE(captions,
                 QStringList({lead + "00:00:10", lead + "00:00:11 ", lead + "00:00:12 "}));
        // notice() still returns the blank after the last tick, so CountdownCaption keeps it as
        // state between ticks rather than recomputing it from the second alone.
        QCOMPARE(c.notice(), QString(" "));
    }

    void noticeBlinksOnceOverTime()
    {
        // Student number and name are left unset because only notice() is read here.
        paper::CountdownFacts f;
        f.minutes = 1;
        f.examMode = true;
        f.durationText = "00:01:00";
        f.startTime = QDateTime(QDate(2026, 6, 1), QTime(8, 0, 0));
        QDateTime clockNow = f.startTime.addSecs(59);
        paper::CountdownCaption c(paper::CountdownStyle::questionWindow());
        QStringList notices;
        for (int i = 0; i < 4; ++i) {
            // With a one-minute limit the ticks read 59 to 62 s elapsed: at 60, an even second at
            // the limit, the notice shows, 61 blanks it and 62 shows it again.
            c.tick(f, clockNow, clockNow.addSecs(1));
            notices << c.notice();
        }
        // 59 s is odd but still in time: the notice is neither set nor shown.
        QCOMPARE(notices, QStringList({"", "  时间已经超过，请立刻结束考试！", " ",
                                       "  时间已经超过，请立刻结束考试！"}));
    }
};

// QTEST_GUILESS_MAIN runs without a GUI application object; these tests use no widgets.
QTEST_GUILESS_MAIN(TestPaper)
#include "tst_paper.moc"
