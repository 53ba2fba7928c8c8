// The question window and the answer sheet on the screen this test is given (the offscreen
// platform's screen size comes from the command line of ctest), with the longest texts a bank
// may hold and at the fitting scale as well as at a scale too large for the screen: every
// control lies inside the screen, the design area is centred, the long texts wrap inside their
// boxes.
#include "PaperFixture.h"
#include "answering/AnswerSheetText.h"
#include "answering/SheetList.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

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

    // The start, paper and start-password windows and a box shown over them have the scale of
    // the exam windows (the fitting one, or the setting reduced to it), stand in the middle and
    // fit the screen.
    void candidateWindowsShareTheScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("fitting") << 0.0;
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 10") << 10.0;
    }
    void candidateWindowsShareTheScale()
    {
        QFETCH(double, scale);
        TestHarness h(paperBank(2, 2, 2, 2, true));
        h.state.settings.scale = scale;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const double fitting = platform::screenScale(0);
        const double expected = scale > 0 ? std::min(scale, fitting) : fitting;
        const double appPoints = QApplication::font().pointSizeF();
        h.state.candidate.StudentNo = QStringLiteral("20260001");
        h.state.candidate.StudentName = QStringLiteral("阿依古丽·𠮷买提");
        for (const QString name : {"Frm_Start", "Frm_Index", "Frm_mima"}) {
            QWidget* w = h.windows.show(name);
            QVERIFY2(w && w->isVisible(), qPrintable(name));
            QCOMPARE(platform::layoutScale(w), expected);
            QCOMPARE(w->font().pointSizeF(), appPoints * expected);
            checkInsideScreen(w);
            QVERIFY2((w->frameGeometry().center() - area.center()).manhattanLength() <= 4,
                     qPrintable(name));
            if (name != QStringLiteral("Frm_mima"))
                h.windows.hide(name);
        }

        // A real box over the start-password window.
        QWidget* window = h.windows.find(QStringLiteral("Frm_mima"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QFont boxFont;
        QRect boxFrame;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                boxFont = box->font();
                boxFrame = box->frameGeometry();
                box->close();
            }
        });
        poll.start(20);
        platform::QtDialogs real;
        real.message(QStringLiteral("开考密码不对，请重新输入。"), QStringLiteral("开考密码"),
                     platform::Icon::Warning);
        QCOMPARE(boxFont.pointSizeF(), appPoints * expected);
        QVERIFY(area.contains(boxFrame));
    }

    // The answer sheet of a three-column paper whose fill-in answers and keys are as long as a
    // bank holds: each group of the header stands straight above its column, the header and the
    // rows fit the list, the rows leave room between their characters, and the window fits the
    // screen.
    void answerSheetHeadersLineUp_data()
    {
        QTest::addColumn<bool>("exam");
        QTest::newRow("exam") << true;
        QTest::newRow("practice") << false;
    }
    void answerSheetHeadersLineUp()
    {
        QFETCH(bool, exam);
        BankBuilder bank = paperBank(20, 10, 10, 20, exam);
        bank.rows.clear();
        bank.questions(1, 20).questions(2, 10).questions(3, 10);
        const QString longKey = QStringLiteral("阿依古丽·𠮷买提").repeated(40);
        for (int s = 1; s <= 20; ++s)
            bank.question(4, s, longKey, kDigits);
        TestHarness h(bank);
        assembleInOrder(h);
        for (int i = 40; i < 60; ++i)
            h.state.FillAnswers[i] = h.state.AnswerKeys[i] = longKey;
        Frm_Basic* basic = showQuestionWindow(h);
        control<QPushButton>(basic, "CmdOver")->click();
        Form* sheet = h.windows.find(QStringLiteral("Frm_Answer"));
        QVERIFY(sheet && sheet->isVisible());
        checkInsideScreen(sheet);

        auto* title = control<QLabel>(sheet, "LblTitle");
        auto* list = control<SheetList>(sheet, "LstDisp");
        const QString header = AnswerSheetText::header(60, exam);
        const QFontMetrics fm(title->font());
        const int pitch = int(AnswerSheetText::groupPitch(exam).size());
        const QRect listOnSheet(list->mapTo(sheet, QPoint(0, 0)), list->size());
        const int titleLeft = title->mapTo(sheet, title->contentsRect().topLeft()).x();
        QVERIFY(titleLeft + fm.horizontalAdvance(header) <= listOnSheet.right());
        QVERIFY(fm.horizontalAdvance(header) <= title->width());
        for (int group = 0; group < 3; ++group) {
            const int headerX = titleLeft + fm.horizontalAdvance(header.left(group * pitch));
            const QRect cell = list->visualRect(list->model()->index(group * 25, 0));
            const int rowX =
                list->viewport()->mapTo(sheet, cell.topLeft()).x() + SheetList::kTextIndent;
            QVERIFY2(qAbs(headerX - rowX) <= 1,
                     qPrintable(QStringLiteral("group %1: header at %2, column at %3")
                                    .arg(group)
                                    .arg(headerX)
                                    .arg(rowX)));
            const QRect last = list->visualRect(list->model()->index(qMin(group * 25 + 24, 59), 0));
            QVERIFY2(list->viewport()->rect().contains(last),
                     qPrintable(QStringLiteral("group %1: last row %2,%3 %4x%5 in %6x%7")
                                    .arg(group)
                                    .arg(last.x())
                                    .arg(last.y())
                                    .arg(last.width())
                                    .arg(last.height())
                                    .arg(list->viewport()->width())
                                    .arg(list->viewport()->height())));
        }
        // A visible gap between two rows' characters: an eighth of their height, at least two
        // pixel lines.
        const int ink =
            QFontMetrics(list->font()).tightBoundingRect(QStringLiteral("答国Ag")).height();
        QVERIFY2(list->rowHeight() - ink >= qMax(2, ink / 8),
                 qPrintable(QStringLiteral("rows %1 px for characters of %2 px")
                                .arg(list->rowHeight())
                                .arg(ink)));
        // The whole key of a row whose key the list cuts is on the row's tip.
        if (!exam)
            QCOMPARE(list->item(40)->toolTip(), QStringLiteral("正确答案：") + longKey);
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screen_fit.moc"
