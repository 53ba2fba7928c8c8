#include "platform/ScreenText.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SingleInstance.h"
#include "platform/Twips.h"
#include "platform/WindowStyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void carriageReturnsBecomeLineBreaksOnScreen()
    {
        QLabel label;
        const QString text = QString("一\r\r二") + QChar('\r') + "三";
        platform::setCaption(&label, text);
        QCOMPARE(label.text(), QString("一\n\n二\n三"));
        QCOMPARE(platform::caption(&label), text);
        platform::setCaption(&label, "<b>张三</b>"); // a typed name is not markup
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(platform::caption(&label), QString("<b>张三</b>"));
        label.setText("直接设置");
        QCOMPARE(platform::caption(&label), QString("直接设置"));
    }

    void secondCopyIsDetected()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("lock");
        platform::SingleInstance first(path);
        QVERIFY(!first.anotherRunning());
        platform::SingleInstance second(path);
        QVERIFY(second.anotherRunning());
    }

    void scriptedDialogsRecordAndAnswer()
    {
        platform::ScriptedDialogs d;
        d.queueAnswer(platform::Answer::No);
        QCOMPARE(d.message("a", "", platform::Icon::Warning, platform::Buttons::YesNo),
                 platform::Answer::No);
        QCOMPARE(d.message("b", "标题"), platform::Answer::Ok);
        QCOMPARE(d.boxes.size(), 2);
        QCOMPARE(d.boxes[0].title, QString("Orlivane"));
        QCOMPARE(d.boxes[1].title, QString("标题"));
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
        platform::StripWindowButtons(&w); // again, as a timer does: stays shown
        QVERIFY(w.isVisible());
    }

    void twipsFollowTheLogicalResolution()
    {
        QWidget w;
        const int dpi = w.logicalDpiX();
        QCOMPARE(platform::twipsToPixels(1440, &w), dpi);
        QCOMPARE(platform::twipsRect(0, 720, 2880, 0, &w), QRect(0, dpi / 2, 2 * dpi, 0));
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
