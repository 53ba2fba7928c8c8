// The question window and the answer sheet on the screen this test is given (the offscreen
// platform's screen size comes from the command line of ctest), with the longest texts a bank
// may hold and at the fitting scale as well as at a scale too large for the screen: every
// control lies inside the screen, the design area is centred, the long texts wrap inside their
// boxes.
#include "PaperFixture.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

namespace {

const QString kDigits = QString(QLatin1Char('1')).repeated(103);
const QString kOption = QString(QLatin1Char('2')).repeated(97);

BankBuilder longBank()
{
    BankBuilder b = paperBank(1, 1, 1, 1);
    b.rows.clear();
    b.question(1, 1, QStringLiteral("A"), kDigits, {kOption, kOption, kOption, kOption});
    b.question(2, 1, QStringLiteral("AB"), kDigits, {kOption, kOption, kOption, kOption, kOption});
    b.question(3, 1, QStringLiteral("Y"), kDigits);
    b.question(4, 1, QStringLiteral("https://example.com/").repeated(5), kDigits);
    return b;
}

// Every visible control of the window inside the screen's available area.
void checkInsideScreen(QWidget* window)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(area.contains(window->frameGeometry()), qPrintable(window->objectName()));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty() || w->window() != window)
            continue;
        const QRect onScreen(w->mapToGlobal(QPoint(0, 0)), w->size());
        QVERIFY2(area.contains(onScreen), qPrintable(w->objectName()));
    }
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        platform::setUpChineseInterface(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        qInfo() << "screen" << QGuiApplication::primaryScreen()->availableGeometry();
    }

    void windowsFitTheScreen_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("fitting") << 0.0;
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 2") << 2.0;
    }
    void windowsFitTheScreen()
    {
        QFETCH(double, scale);
        TestHarness h(longBank());
        h.state.settings.scale = scale;
        assembleInOrder(h);
        Frm_Basic* w = showQuestionWindow(h);
        QVERIFY(w);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // A scale above the one that fits is reduced to it.
        const int dpi = w->logicalDpiX();
        const double fitting =
            platform::fittingScale(area.size(), QSizeF(12000.0 * dpi / 1440, 9000.0 * dpi / 1440));
        QCOMPARE(platform::layoutScale(w), scale > 0 ? std::min(scale, fitting) : fitting);
        for (int n = 1; n <= 4; ++n) {
            goTo(w, h, n);
            checkInsideScreen(w);
            if (QTest::currentTestFailed())
                return;
            // The design area stands in the middle: as much room left of it as right of it.
            const QRect hint = control<QLabel>(w, "LblHint")->geometry();
            const int right = area.width() - control<QLabel>(w, "LblHint2")->geometry().right();
            QVERIFY2(qAbs(hint.left() - right) <= area.width() / 10,
                     qPrintable(QStringLiteral("%1 / %2").arg(hint.left()).arg(right)));
            // The question text wraps inside its box: no line is wider than the box.
            auto* subject = control<QLabel>(w, "LblSubject");
            auto* scroll = control<QScrollArea>(w, "SubjectScroll");
            QVERIFY(subject->width() <= scroll->viewport()->width());
        }
        // The options of the long single choice each wrap within the grey box.
        goTo(w, h, 1);
        for (int k = 0; k < 4; ++k) {
            auto* option = control<QRadioButton>(w, QStringLiteral("OptA_%1").arg(k));
            QVERIFY(option->heightForWidth(option->width()) > option->fontMetrics().height());
            QVERIFY(option->heightForWidth(option->width()) <= option->height());
        }

        control<QPushButton>(w, "CmdOver")->click();
        Form* sheet = h.windows.find(QStringLiteral("Frm_Answer"));
        QVERIFY(sheet && sheet->isVisible());
        checkInsideScreen(sheet);
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screen_fit.moc"
