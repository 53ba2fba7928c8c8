/*
 * Checks NumberFormat::shown, which turns a double into the text a spreadsheet shows under a
 * format code. A data-driven table pairs each value and code with the expected text. It covers
 * general, fixed, grouped, percent, sectioned, literal, date, time and tag-prefixed codes. A
 * separate test checks built-in code 14 with and without the third argument.
 */
#include "NumberFormat.h"

#include <QTest>

// A number cell as a spreadsheet program shows it under its format code.
class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void shown_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        // Each row holds the cell's value, its format code and the exact text expected. "General"
        // keeps 15 significant digits here and switches to exponent form for 1e20.
        QTest::newRow("general third") << 1.0 / 3 << "General"
                                       << "0.333333333333333";
        QTest::newRow("general integer") << 18172.0 << "General"
                                         << "18172";
        QTest::newRow("general large") << 1e20 << "General"
                                       << "1E+20";
        // 2.5 under "0" is expected as "3", so halves round away from zero rather than to even.
        QTest::newRow("integer rounds") << 2.5 << "0"
                                        << "3";
        QTest::newRow("fixed") << 1.0 / 3 << "0.00"
                               << "0.33";
        QTest::newRow("fixed negative") << -2.5 << "0.00"
                                        << "-2.50";
        QTest::newRow("optional decimals") << 0.5 << "#.##"
                                           << ".5";
        QTest::newRow("thousands") << 1234567.891 << "#,##0.00"
                                   << "1,234,567.89";
        QTest::newRow("percent") << 0.5 << "0%"
                                 << "50%";
        QTest::newRow("percent decimals") << 0.12345 << "0.00%"
                                          << "12.35%";
        // -1234 takes the second section, whose parentheses stand in for the minus sign.
        QTest::newRow("negative section") << -1234.0 << "#,##0 ;(#,##0)"
                                          << "(1,234)";
        QTest::newRow("zero section") << 0.0 << "0;-0;\"无\""
                                      << "无";
        QTest::newRow("literal suffix") << 90.0 << "0\"分\""
                                        << "90分";
        QTest::newRow("iso date") << 18172.0 << "yyyy\\-mm\\-dd"
                                  << "1949-10-01";
        QTest::newRow("chinese date") << 18172.0 << "yyyy\"年\"m\"月\"d\"日\""
                                      << "1949年10月1日";
        QTest::newRow("calc's typed 1/2") << 46024.0 << "mm/dd/yy"
                                          << "01/02/26";
        QTest::newRow("month name") << 18172.0 << "d-mmm-yy"
                                    << "1-Oct-49";
        QTest::newRow("weekday") << 18172.0 << "dddd"
                                 << "Saturday";
        QTest::newRow("time") << 0.625 << "hh:mm"
                              << "15:00";
        // "mm" follows an hour here, so it means minutes: 0.5007 day is 43260.48 s, which rounds
        // to 12:01:00.
        QTest::newRow("minutes after hours") << 0.5007 << "h:mm:ss"
                                             << "12:01:00";
        QTest::newRow("twelve hours") << 0.75 << "h:mm AM/PM"
                                      << "6:00 PM";
        // Inside brackets the hours are not reduced modulo 24: 1.5 days gives 36.
        QTest::newRow("elapsed hours") << 1.5 << "[h]:mm"
                                       << "36:00";
        QTest::newRow("date and time") << 46024.5 << "yyyy/m/d h:mm"
                                       << "2026/1/2 12:00";
        // 0.99998 day is 86398.272 s, which rounds to 86398 s, that is 23:59:58.
        QTest::newRow("seconds rounded") << 0.99998 << "hh:mm:ss"
                                         << "23:59:58";
        // 0.999999 day is 86399.9136 s, which rounds to 86400 s and wraps to midnight rather than
        // showing 24:00:00.
        QTest::newRow("rounded into the next day") << 0.999999 << "hh:mm:ss"
                                                   << "00:00:00";
        // The locale and colour tags in brackets add no text of their own.
        QTest::newRow("locale and colour tags") << 0.5 << "[$-804][Red]0.0%"
                                                << "50.0%";
        QTest::newRow("text format") << 7.0 << "@"
                                     << "7";
        // A scientific code is expected to fall back to general display.
        QTest::newRow("scientific as general") << 12345.0 << "0.00E+00"
                                               << "12345";
    }
    void shown()
    {
        QFETCH(double, value);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(NumberFormat::shown(value, code), shown);
    }

    void builtInShortDateIsChinese()
    {
        QCOMPARE(NumberFormat::shown(18172, NumberFormat::builtInCode(14)), QString("1949/10/1"));
        // The third argument moves the same serial 18172 four years and one day later, from
        // 1949/10/1 to 1953/10/2. Code 14 is expected to give year/month/day with slashes.
        QCOMPARE(NumberFormat::shown(18172, NumberFormat::builtInCode(14), true),
                 QString("1953/10/2"));
    }
};

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
