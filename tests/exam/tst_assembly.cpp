/*
 * Tests AssemblePaper on question banks built in temporary program folders. Each test builds a
 * bank with examBank, optionally stores stale marks through LoadedBank, sets PaperIndex, calls
 * AssemblePaper with a seed, and then reads back QuestionIds, AnswerKeys and the marks stored in
 * the file. Question ids are the type times 10000 plus the sequence, so idsOfType can cut the flat
 * slot list into per-type runs in type order 1 to 4. Fixed papers are compared with explicit
 * sequence ranges. Random papers are compared with a replay of the same mt19937_64 draw. Refusals
 * must return the exact message and leave the slots, the keys and the marks untouched.
 */
#include "ExamFixture.h"
#include "exam/PaperAssembly.h"

#include <QtTest>
#include <cmath>
#include <random>
#include <sqlcipher/sqlite3.h>

namespace {

// "1-10,41-50" as the list of sequence numbers it names.
QList<int> sequences(const QString& ranges)
{
    // Parts that are empty after splitting on commas are skipped, so a trailing comma adds
    // nothing.
    QList<int> list;
    for (const QString& part : ranges.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(QLatin1Char('-'));
        // A part without a dash is a range of one number: for "7", value(1, ends[0]) gives "7", so
        // only 7 is listed. The input "1-2,7" becomes [1, 2, 7].
        const int last = ends.value(1, ends[0]).toInt();
        for (int s = ends[0].toInt(); s <= last; ++s)
            list << s;
    }
    return list;
}

// The paper's question ids of one type, in slot order.
QList<int> idsOfType(const store::SharedState& s, int type)
{
    const QList<int> asked{s.paperConfig.SCNo, s.paperConfig.SMNo, s.paperConfig.SJNo,
                           s.paperConfig.STNo};
    // The first slot of a type is the sum of the counts asked for the earlier types. With asked
    // {5, 6, 3, 2}, type 3 starts at slot 11 and takes slots 11 to 13.
    int first = 0;
    for (int t = 1; t < type; ++t)
        first += asked[t - 1];
    QList<int> ids;
    for (int i = first; i < first + asked[type - 1]; ++i)
        ids << s.QuestionIds[i];
    return ids;
}

int sequenceOf(int id)
{
    // This assumes every sequence is below 10000: 30002 gives 2.
    return id % 10000;
}

} // namespace

class TestAssembly : public QObject
{
    Q_OBJECT

private slots:
    // Fixed papers: every type of the bank holds N questions and the paper asks n of each.
    void fixedPaper_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("expected");
        // Every row fits a start of ((paper - 1) * n) mod N + 1, taking n sequences and wrapping
        // past N. The sequences are listed in ascending order. Paper 3 starts at 41, giving 41-50
        // then 1-10. Paper 4 starts at 60 mod 50 + 1 = 11. Paper 0 starts at -20 mod 50 + 1 = 31.
        QTest::newRow("paper 1") << 50 << 20 << 1 << "1-20";
        QTest::newRow("paper 2") << 50 << 20 << 2 << "21-40";
        QTest::newRow("paper 3 wraps, ascending") << 50 << 20 << 3 << "1-10,41-50";
        QTest::newRow("paper 4") << 50 << 20 << 4 << "11-30";
        QTest::newRow("paper 5, multiple of N") << 50 << 20 << 5 << "31-50";
        QTest::newRow("paper 0 takes the last run") << 50 << 20 << 0 << "31-50";
        QTest::newRow("N = n, whole block") << 20 << 20 << 3 << "1-20";
        // With N = 7 and n = 3, paper 3 starts at 6 mod 7 + 1 = 7 and wraps to 1 and 2.
        QTest::newRow("short wrap") << 7 << 3 << 3 << "1-2,7";
    }
    void fixedPaper()
    {
        QFETCH(int, held);
        QFETCH(int, asked);
        QFETCH(int, paper);
        QFETCH(QString, expected);
        // These marks must still be exactly these after assembly, which shows a fixed paper does
        // not touch them.
        const QStringList stale{QStringLiteral("10003"), QStringLiteral("30001")};
        BankBuilder b = examBank({held, held, held, held}, {asked, asked, asked, asked});
        b.paper.ZNo = 9; // paper 10 would be the random paper
        LoadedBank bank(b, stale);
        store::SharedState& s = bank.state;
        s.PaperIndex = paper;

        QVERIFY(AssemblePaper(s, 1));

        const QList<int> want = sequences(expected);
        for (int t = 1; t <= 4; ++t) {
            QList<int> wantIds;
            for (int seq : want)
                wantIds << t * 10000 + seq;
            QCOMPARE(idsOfType(s, t), wantIds);
        }
        // Each filled slot carries the key BankBuilder gives that type and sequence.
        for (int i = 0; i < 4 * asked; ++i) {
            const int id = s.QuestionIds[i];
            QCOMPARE(s.AnswerKeys[i], BankBuilder::keyFor(id / 10000, sequenceOf(id)));
        }
        // The slot after the last asked question stays 0.
        QCOMPARE(s.QuestionIds[4 * asked], 0);
        // Fixed papers neither read nor change the marks.
        QCOMPARE(storedMarks(s.bankPath()), QSet<QString>(stale.begin(), stale.end()));
    }

    // A type the bank does not hold and the paper does not ask for is skipped.
    void fixedPaperSkipsEmptyType()
    {
        // For paper 2 the start rule gives type 1 sequences 3 and 4, type 3 sequence 2, and type 4
        // sequences 1 and 2. Type 2 adds no slots, and the sixth slot is 0.
        LoadedBank bank(examBank({5, 0, 3, 2}, {2, 0, 1, 2}));
        bank.state.PaperIndex = 2;
        QVERIFY(AssemblePaper(bank.state, 1));
        QCOMPARE(QList<int>(bank.state.QuestionIds.begin(), bank.state.QuestionIds.begin() + 6),
                 QList<int>({10003, 10004, 30002, 40001, 40002, 0}));
    }

    void randomPaper()
    {
        // Every question starts with a stale mark from an earlier random paper.
        QStringList stale;
        const QList<int> held{12, 6, 3, 3};
        // Ids are the type followed by a four-digit sequence: type 1, sequence 7 gives "10007".
        for (int t = 1; t <= 4; ++t)
            for (int s = 1; s <= held[t - 1]; ++s)
                stale << QStringLiteral("%1%2").arg(t).arg(s, 4, 10, QLatin1Char('0'));
        BankBuilder b = examBank(held, {5, 6, 3, 2});
        b.paper.ZNo = 2;
        LoadedBank bank(b, stale);
        store::SharedState& s = bank.state;
        // With ZNo 2, paper 3 is the random paper.
        s.PaperIndex = 3;

        QVERIFY(AssemblePaper(s, 42));

        QSet<QString> drawnChoice;
        for (int t = 1; t <= 4; ++t) {
            const QList<int> ids = idsOfType(s, t);
            for (int id : ids) {
                QCOMPARE(id / 10000, t);
                QVERIFY(sequenceOf(id) >= 1 && sequenceOf(id) <= held[t - 1]);
                if (t <= 2)
                    drawnChoice.insert(QString::number(id));
            }
            if (t <= 2) // single and multiple choice never repeat
                QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), ids.size());
        }
        // All 6 multiple choice questions are asked and all 6 are drawn even though each starts
        // marked. Stale marks therefore cannot block a draw.
        QCOMPARE(drawnChoice.size(), 5 + 6);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(s.AnswerKeys[i],
                     BankBuilder::keyFor(s.QuestionIds[i] / 10000, sequenceOf(s.QuestionIds[i])));

        // The file's marks: exactly the drawn choice questions; true/false and fill-in marks only
        // on drawn questions.
        QSet<QString> marked = storedMarks(s.bankPath());
        QSet<QString> markedChoice, markedOther;
        // A leading digit of 1 or 2 marks a single or multiple choice id.
        for (const QString& id : marked)
            (id.startsWith(QLatin1Char('1')) || id.startsWith(QLatin1Char('2')) ? markedChoice
                                                                                : markedOther)
                .insert(id);
        QCOMPARE(markedChoice, drawnChoice);
        const QList<int> paper(s.QuestionIds.begin(), s.QuestionIds.begin() + 16);
        for (const QString& id : markedOther)
            QVERIFY2(paper.contains(id.toInt()), qPrintable(id));

        // The same seed gives the same paper.
        const auto first = s.QuestionIds;
        // A fresh bank with the same stale marks and the same seed must give identical slots.
        LoadedBank again(b, stale);
        again.state.PaperIndex = 3;
        QVERIFY(AssemblePaper(again.state, 42));
        QCOMPARE(again.state.QuestionIds, first);
    }

    // The random paper follows the draw rule exactly for a seeded generator: per type in the
    // order 1 to 4, each slot draws r in [0, 1) and takes sequence floor(N * r) + 1 when it is not
    // marked; a marked single or multiple choice question is drawn again, a marked true/false or
    // fill-in question first loses its mark. The bank's marks afterwards are exactly those left
    // by the draws, for all four types.
    void randomPaperFollowsTheDraw_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::newRow("seed 1") << quint64(1);
        QTest::newRow("seed 42") << quint64(42);
        QTest::newRow("seed 20260601") << quint64(20260601);
    }
    void randomPaperFollowsTheDraw()
    {
        QFETCH(quint64, seed);
        const QList<int> held{6, 5, 3, 3};
        const QList<int> asked{4, 3, 3, 3};
        QStringList stale; // every question marked by an earlier random paper
        for (int t = 1; t <= 4; ++t)
            for (int q = 1; q <= held[t - 1]; ++q)
                stale << QStringLiteral("%1%2").arg(t).arg(q, 4, 10, QLatin1Char('0'));
        BankBuilder b = examBank(held, asked);
        b.paper.ZNo = 2;
        LoadedBank bank(b, stale);
        store::SharedState& s = bank.state;
        s.PaperIndex = 3;

        // This replays the draw rule from the comment above with the seed that AssemblePaper
        // receives.
        std::mt19937_64 generator(seed);
        std::uniform_real_distribution<double> uniform(0.0, 1.0);
        QList<int> expectedIds;
        QSet<QString> expectedMarks;
        int givenUp = 0;
        for (int t = 1; t <= 4; ++t) {
            // Each type starts with an empty marked set, so the replay ignores the stale marks
            // entirely.
            QSet<int> marked;
            for (int slot = 0; slot < asked[t - 1]; ++slot) {
                for (;;) {
                    // With N = 6 and r = 0.5, floor(3) + 1 gives sequence 4.
                    const int q = int(std::floor(held[t - 1] * uniform(generator))) + 1;
                    if (!marked.contains(q)) {
                        marked.insert(q);
                        expectedIds << t * 10000 + q;
                        break;
                    }
                    // For types 3 and 4 the repeated question only loses its mark and the loop
                    // draws again. The next draw may pick it once more, now unmarked, which is how
                    // a true/false question can appear twice.
                    if (t >= 3) {
                        marked.remove(q);
                        ++givenUp;
                    }
                }
            }
            // The marks left after a type's draws are the ones the file must hold for that type.
            for (int q : marked)
                expectedMarks.insert(QStringLiteral("%1%2").arg(t).arg(q, 4, 10, QLatin1Char('0')));
        }
        // This keeps each seed row useful: the unmark path above must actually run.
        QVERIFY2(givenUp > 0, "the seed should make a true/false or fill-in draw repeat");

        QVERIFY(AssemblePaper(s, seed));
        QCOMPARE(QList<int>(s.QuestionIds.begin(), s.QuestionIds.begin() + expectedIds.size()),
                 expectedIds);
        QCOMPARE(s.QuestionIds[expectedIds.size()], 0);
        QCOMPARE(storedMarks(s.bankPath()), expectedMarks);
    }

    // Over many draws a true/false question may come twice; choice questions never do.
    void randomRepeatsOnlyTrueFalseAndFillIn()
    {
        BankBuilder b = examBank({4, 3, 3, 2}, {4, 3, 3, 2});
        b.paper.ZNo = 1;
        LoadedBank bank(b);
        store::SharedState& s = bank.state;
        s.PaperIndex = 2;
        bool trueFalseRepeat = false;
        // The same state is reused for up to 60 seeds until some paper repeats a true/false
        // question. Every paper tried must still have no repeated choice question.
        for (quint64 seed = 1; seed <= 60 && !trueFalseRepeat; ++seed) {
            QVERIFY(AssemblePaper(s, seed));
            for (int t = 1; t <= 2; ++t) {
                const QList<int> ids = idsOfType(s, t);
                QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), ids.size());
            }
            const QList<int> tf = idsOfType(s, 3);
            trueFalseRepeat = QSet<int>(tf.begin(), tf.end()).size() < tf.size();
        }
        QVERIFY(trueFalseRepeat);
    }

    // Only the marks that change are written, in the one transaction.
    void randomWritesOnlyChangedMarks()
    {
        // With 200 questions held and 5 drawn, the stale mark on 10007 is most likely cleared
        // rather than redrawn.
        BankBuilder b = examBank({200, 0, 0, 0}, {5, 0, 0, 0});
        b.paper.ZNo = 1;
        LoadedBank bank(b, {QStringLiteral("10007")});
        store::SharedState& s = bank.state;
        s.PaperIndex = 2;
        const int before = sqlite3_total_changes(s.cnBank->handle());
        QVERIFY(AssemblePaper(s, 7));
        const QList<int> ids = idsOfType(s, 1);
        // If 10007 is not drawn, clearing its stale mark is one change and marking the 5 drawn
        // questions is 5 more, for 6. If 10007 is drawn, its mark is already set, leaving 4
        // changes.
        const int staleCleared = ids.contains(10007) ? 0 : 1;
        const int drawnMarked = ids.size() - (ids.contains(10007) ? 1 : 0);
        QCOMPARE(sqlite3_total_changes(s.cnBank->handle()) - before, staleCleared + drawnMarked);
        // A nonzero autocommit means no transaction was left open after the writes.
        QVERIFY(sqlite3_get_autocommit(s.cnBank->handle()));
    }

    void refusal_data()
    {
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("message");
        const QList<int> none{0, 3, 3, 3};
        // A type with no questions gets this message even when the paper asks for 0 of it.
        const QString noSingle =
            QStringLiteral("题库中没有单选题，无法组卷。\r试卷需要单选题 0 道，题库中有 0 道。");
        QTest::newRow("no single choice, fixed") << none << QList<int>{0, 1, 1, 1} << 1 << noSingle;
        QTest::newRow("no single choice, random")
            << none << QList<int>{0, 1, 1, 1} << 3 << noSingle;
        const QString tooMany = QStringLiteral(
            "题库中的多选题不够，无法组卷。\r试卷需要多选题 3 道，题库中只有 2 道。");
        QTest::newRow("too many multiple, fixed")
            << QList<int>{5, 2, 3, 3} << QList<int>{2, 3, 1, 1} << 1 << tooMany;
        QTest::newRow("too many multiple, random")
            << QList<int>{5, 2, 3, 3} << QList<int>{2, 3, 1, 1} << 3 << tooMany;
        QTest::newRow("too many true/false, random")
            << QList<int>{5, 2, 3, 3} << QList<int>{2, 1, 4, 1} << 3
            << QStringLiteral(
                   "题库中的判断题不够，无法组卷。\r试卷需要判断题 4 道，题库中只有 3 道。");
        QTest::newRow("empty fill-in asked, random")
            << QList<int>{5, 2, 3, 0} << QList<int>{2, 1, 1, 2} << 3
            << QStringLiteral("题库中没有填空题，无法组卷。\r试卷需要填空题 2 道，题库中有 0 道。");
    }
    void refusal()
    {
        QFETCH(QList<int>, held);
        QFETCH(QList<int>, asked);
        QFETCH(int, paper);
        QFETCH(QString, message);
        const QStringList stale{QStringLiteral("30001")};
        LoadedBank bank(examBank(held, asked), stale);
        store::SharedState& s = bank.state;
        s.PaperIndex = paper; // ZNo is 2: paper 3 is the random paper

        const auto assembled = AssemblePaper(s, 5);
        QVERIFY(!assembled);
        QCOMPARE(assembled.error().message, message);

        // After a refusal the slots equal default-constructed ones and every key is empty.
        QVERIFY(s.QuestionIds == store::QuestionSlots<qint32>{});
        for (const QString& key : s.AnswerKeys)
            QVERIFY(key.isEmpty());
        // The stale true/false mark survives, so a refused random paper writes nothing to the
        // file.
        QCOMPARE(storedMarks(s.bankPath()), QSet<QString>({QStringLiteral("30001")}));
    }
};

QTEST_GUILESS_MAIN(TestAssembly)
#include "tst_assembly.moc"
