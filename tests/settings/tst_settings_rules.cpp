// The rules behind the settings windows, called directly: reading the paper composition.
#include "settings/PaperComposition.h"

#include <QtTest>

using PaperComposition::Problem;

class TestSettingsRules : public QObject
{
    Q_OBJECT

private slots:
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
        QCOMPARE(count.value_or(-1), value);
    }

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
};

QTEST_MAIN(TestSettingsRules)
#include "tst_settings_rules.moc"
