/*
 * Qt Test cases for the platform layer, each building its own widgets on the stack so no state
 * passes between slots. The data-driven slots get their rows from the matching _data slot through
 * QFETCH. Cases that type keys or open boxes need a real display where windows can become active,
 * and they wait for activation before acting.
 */
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/KeyboardFeed.h"
#include "platform/NetworkAddress.h"
#include "platform/ScreenText.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SingleInstance.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Registers NetworkAdapter with the meta-type system so QList<NetworkAdapter> can serve as a QTest
// data column in ipAddressRule_data.
Q_DECLARE_METATYPE(platform::NetworkAdapter)

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void carriageReturnsBecomeLineBreaksOnScreen()
    {
        QLabel label;
        // The text is 一, two carriage returns, 二, one carriage return, 三. The label must show each
        // \r as \n, while caption() must give the string back in its \r form.
        const QString text = QString("一\r\r二") + QChar('\r') + "三";
        platform::setCaption(&label, text);
        QCOMPARE(label.text(), QString("一\n\n二\n三"));
        QCOMPARE(platform::caption(&label), text);
        platform::setCaption(&label, "<b>张三</b>"); // a typed name is not markup
        // Plain text keeps the angle brackets visible instead of making the name bold.
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(platform::caption(&label), QString("<b>张三</b>"));
        // Text set directly on the label, without setCaption, must still come back from caption().
        label.setText("直接设置");
        QCOMPARE(platform::caption(&label), QString("直接设置"));
    }

    void secondCopyIsDetected()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lock");
        // Both objects use the same lock path in a fresh temporary folder. The second sees the
        // first only because the first is still in scope.
        platform::SingleInstance first(path);
        QVERIFY(!first.anotherRunning());
        platform::SingleInstance second(path);
        QVERIFY(second.anotherRunning());
    }

    void scriptedDialogsRecordAndAnswer()
    {
        platform::ScriptedDialogs d;
        // The queued answer is used by the next box. The box at 59 has nothing queued and gets Ok.
        // The empty title at 57 is recorded as the default title checked at 61.
        d.queueAnswer(platform::Answer::No);
        QCOMPARE(d.message("a", "", platform::Icon::Warning, platform::Buttons::YesNo),
                 platform::Answer::No);
        QCOMPARE(d.message("b", "标题"), platform::Answer::Ok);
        QCOMPARE(d.boxes.size(), 2);
        QCOMPARE(d.boxes[0].title, QString("Orlivane"));
        QCOMPARE(d.boxes[1].title, QString("标题"));
    }

    // The feed's `type` line reaches the focused edit box character by character, a character
    // outside the Basic Multilingual Plane whole.
    void typedTextArrivesWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("digits and letters") << QStringLiteral("20260001abc");
        QTest::newRow("Chinese name") << QStringLiteral("张三丰");
        QTest::newRow("surrogate pairs") << QStringLiteral("阿依古丽·𠮷买提𠀀");
    }
    void typedTextArrivesWhole()
    {
        QFETCH(QString, text);
        QLineEdit edit;
        edit.show();
        edit.activateWindow();
        // Keys reach only an active window, so typing before activation could lose them.
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        edit.setFocus();
        platform::KeyboardFeed::perform(QStringLiteral("type ") + text);
        // QTRY_COMPARE polls because the feed's key events may arrive after perform returns.
        QTRY_COMPARE(edit.text(), text);
    }

    void strippedWindowIgnoresCloseRequests()
    {
        QWidget w;
        platform::StripWindowButtons(&w);
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(w.windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(platform::hasStrippedButtons(&w));
        w.show();
        // Changing the window flags of a shown QWidget hides it, so a repeated call must show the
        // window again.
        platform::StripWindowButtons(&w); // again, as a timer does: stays shown
        QVERIFY(w.isVisible());
    }

    void twipsFollowTheLogicalResolution()
    {
        QWidget w;
        const int dpi = w.logicalDpiX();
        // 1440 twips make one inch, which is the logical DPI in pixels. At 96 dpi the rect is
        // QRect(0, 48, 192, 0).
        QCOMPARE(platform::twipsToPixels(1440, &w), dpi);
        QCOMPARE(platform::twipsRect(0, 720, 2880, 0, &w), QRect(0, dpi / 2, 2 * dpi, 0));
    }

    // The first IPv4 address of the last enabled adapter that has one; none gives 0.0.0.0.
    void ipAddressRule_data()
    {
        using platform::NetworkAdapter;
        QTest::addColumn<QList<NetworkAdapter>>("adapters");
        QTest::addColumn<QString>("address");
        const QHostAddress v6("fe80::1");
        const QHostAddress a("192.168.1.20"), b("10.0.0.7"), c("172.16.5.9");
        QTest::newRow("no adapter") << QList<NetworkAdapter>{} << "0.0.0.0";
        QTest::newRow("only disabled ones")
            << QList<NetworkAdapter>{{false, {a}}, {false, {b}}} << "0.0.0.0";
        QTest::newRow("only IPv6") << QList<NetworkAdapter>{{true, {v6}}} << "0.0.0.0";
        QTest::newRow("one adapter, first IPv4 of it")
            << QList<NetworkAdapter>{{true, {v6, a, b}}} << "192.168.1.20";
        QTest::newRow("the last enabled adapter wins")
            << QList<NetworkAdapter>{{true, {a}}, {true, {c, b}}} << "172.16.5.9";
        QTest::newRow("a later disabled adapter does not count")
            << QList<NetworkAdapter>{{true, {a}}, {false, {b}}} << "192.168.1.20";
        // Neither the IPv6-only adapter nor the empty one has an IPv4 address, so the first
        // adapter's address stands.
        QTest::newRow("a later adapter without IPv4 does not count")
            << QList<NetworkAdapter>{{true, {b}}, {true, {v6}}, {true, {}}} << "10.0.0.7";
    }
    void ipAddressRule()
    {
        QFETCH(QList<platform::NetworkAdapter>, adapters);
        QFETCH(QString, address);
        QCOMPARE(platform::ipAddressOf(adapters), address);
    }

    // The smaller of the two ratios of the available area to the 800 x 600 design, never below 1.
    void fittingScale_data()
    {
        QTest::addColumn<QSizeF>("available");
        QTest::addColumn<double>("scale");
        // 1920/800 = 2.4 and 1040/600 ≈ 1.733. The height gives the smaller ratio.
        QTest::newRow("1920x1080 less a task bar") << QSizeF(1920, 1040) << 1040.0 / 600;
        QTest::newRow("1920x1080") << QSizeF(1920, 1080) << 1.8;
        // 1280/800 = 1.6 is below 1024/600 ≈ 1.707.
        QTest::newRow("1280x1024, width decides") << QSizeF(1280, 1024) << 1.6;
        QTest::newRow("1024x768") << QSizeF(1024, 768) << 1.28;
        QTest::newRow("the design size") << QSizeF(800, 600) << 1.0;
        // 640/800 = 0.8 is raised to 1.
        QTest::newRow("smaller screen keeps 1") << QSizeF(640, 480) << 1.0;
    }
    void fittingScale()
    {
        QFETCH(QSizeF, available);
        QFETCH(double, scale);
        QCOMPARE(platform::fittingScale(available, QSizeF(800, 600)), scale);
    }

    // A window's scale reaches every control in it, geometry and fonts alike; other windows keep
    // the design size.
    void scaleReachesTheWholeWindow()
    {
        // The test runs on a 2560 x 1440 screen, which holds a scale of 2.
        QWidget scaled;
        auto* child = new QWidget(&scaled);
        platform::scaleToScreen(&scaled, 2.0);
        QWidget plain;
        const int dpi = plain.logicalDpiX();
        // The child has no scale of its own and takes its window's scale.
        QCOMPARE(platform::layoutScale(child), 2.0);
        QCOMPARE(platform::twipsToPixels(1440, child), 2 * dpi);
        QCOMPARE(platform::twipsToPixels(1440, &plain), dpi);
        QCOMPARE(platform::scaledFont(child, 12, platform::Weight::Bold).pointSizeF(), 24.0);
        QVERIFY(platform::scaledFont(child, 12, platform::Weight::Bold).bold());
        // With no scale, a fractional point size comes back unrounded.
        QCOMPARE(platform::scaledFont(&plain, 10.8).pointSizeF(), 10.8);

        platform::scaleToScreen(&scaled, 1.0); // 1 turns the scaling off
        QCOMPARE(platform::twipsToPixels(1440, child), dpi);
        platform::scaleToScreen(&scaled, 0); // 0 fits the screen, never below 1
        QVERIFY(platform::layoutScale(child) >= 1.0);
    }

    // A box stands over the window it belongs to and takes its scale: the active window, or,
    // while no window is active (between two boxes), the program's visible window.
    void boxTakesTheScaleOfItsWindow_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("active window") << true;
        QTest::newRow("no window active") << false;
    }
    void boxTakesTheScaleOfItsWindow()
    {
        QFETCH(bool, active);
        QWidget scaled;
        platform::scaleToScreen(&scaled, 2.0);
        scaled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scaled));
        // The passing window is destroyed at the end of this block, so no window stays active.
        if (!active) {
            // As when a box has just closed: the window that was active is gone.
            QWidget passing;
            passing.show();
            QVERIFY(QTest::qWaitForWindowExposed(&passing));
            passing.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &passing);
        }
        QTRY_COMPARE(QApplication::activeWindow(), active ? &scaled : nullptr);

        QWidget* owner = nullptr;
        double pointSize = 0;
        // message() blocks in the box's own event loop, and a zero timer fires inside that loop.
        // The lambda reads the modal box and closes it so message() returns. If no box is found,
        // owner stays null and the check at 215 fails.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            owner = box->parentWidget();
            pointSize = box->font().pointSizeF();
            box->close();
        });
        platform::QtDialogs dialogs;
        dialogs.message(QStringLiteral("考试正在进行"));
        QCOMPARE(owner, &scaled);
        QCOMPARE(pointSize, platform::scaledApplicationFont(&scaled).pointSizeF());
        // The box's font is the application font doubled by the owner's scale of 2.
        QCOMPARE(pointSize, 2 * QApplication::font().pointSizeF());
    }
};

// QTEST_MAIN creates a QApplication, which the widget tests need.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
