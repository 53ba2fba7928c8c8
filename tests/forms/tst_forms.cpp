/*
 * Exercises the window registry and form plumbing against a fixture that wires a temporary lock
 * file, scripted dialogs, a settable clock and shared store state into one Context. Each test
 * registers ProbeForm factories by name and drives them through WindowRegistry show, hide, unload,
 * endProgram and close events. It then reads back loaded names, visibility, load counts and the
 * exit code recorded from programEnded. Load callbacks run inside show, so they can build child
 * widgets, call back into the registry or throw, and the tests check what state the registry is
 * left in afterwards. Key handling and guardedSlot error boxes are checked the same way through
 * real widgets.
 */
#include "forms/Form.h"
#include "forms/SlotGuard.h"
#include "forms/WindowRegistry.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SingleInstance.h"
#include "platform/WindowStyle.h"
#include "store/Connection.h"
#include "store/Recordset.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A window whose load steps are given by the test.
class ProbeForm : public Form
{
public:
    ProbeForm(Context& c, const QString& name, std::function<void(ProbeForm&)> onLoad)
        : Form(c, name), m_onLoad(std::move(onLoad))
    {
    }
    // Counts before running the callback, so a load that throws or ends the program has still been
    // counted; with an empty callback, load only counts.
    void load() override
    {
        ++loads;
        if (m_onLoad)
            m_onLoad(*this);
    }
    // Exposes the Form's ctx so load callbacks can reach the registry and the other shared
    // services from inside the window being loaded.
    Context& context() { return ctx; }
    int loads = 0;

private:
    std::function<void(ProbeForm&)> m_onLoad;
};

// Members are initialised in declaration order, and this order relies on it: dir must exist before
// instance takes its lock path, and context binds every service declared above it.
struct Fixture
{
    QTemporaryDir dir;
    store::SharedState state;
    platform::ScriptedDialogs dialogs;
    platform::SettableClock clock;
    platform::SingleInstance instance{dir.filePath("lock")};
    WindowRegistry windows;
    Context context{state, dialogs, clock, windows, instance};
    // -1 means programEnded has not been emitted; otherwise it holds the exit code the signal
    // carried.
    int ended = -1;

    Fixture()
    {
        // The registry needs the context before any factory runs, since each factory hands it to
        // the new ProbeForm.
        windows.setContext(&context);
        QObject::connect(&windows, &WindowRegistry::programEnded, [this](int c) { ended = c; });
    }
    void add(const QString& name, std::function<void(ProbeForm&)> onLoad = {})
    {
        // Each factory call builds a new ProbeForm, with name and callback captured by value so
        // the registration outlives the caller's arguments; a window shown again after unload is
        // therefore a different object with loads back at 1.
        windows.registerWindow(
            name, [name, onLoad](Context& c) -> Form* { return new ProbeForm(c, name, onLoad); });
    }
};

} // namespace

class TestForms : public QObject
{
    Q_OBJECT

private slots:
    void loadShowHideUnload()
    {
        Fixture f;
        f.add("A");
        f.add("B");
        auto* a = static_cast<ProbeForm*>(f.windows.show("A"));
        QVERIFY(a && a->isVisible());
        QCOMPARE(a->loads, 1);
        f.windows.hide("A");
        QVERIFY(!a->isVisible());
        QCOMPARE(static_cast<ProbeForm*>(f.windows.show("A")), a); // shown again, not reloaded
        QCOMPARE(a->loads, 1);
        // B is shown so that unloading A still leaves one window loaded and programEnded stays
        // silent.
        f.windows.show("B");
        f.windows.unload("A");
        QVERIFY(!f.windows.isLoaded("A"));
        QCOMPARE(f.ended, -1); // B is still loaded
        auto* again = static_cast<ProbeForm*>(f.windows.show("A"));
        QCOMPARE(again->loads, 1); // a fresh window
        f.windows.unload("A");
        f.windows.unload("B");
        QCOMPARE(f.ended, 0); // nothing loaded any more
        QVERIFY(f.windows.hasEnded());
    }

    // A misspelt window name is a fault: a debug build stops at the assertion, a release build
    // logs it and shows or hides nothing.
    void unknownNameFailsLoudly()
    {
#ifndef QT_NO_DEBUG
        QSKIP("a debug build stops at the assertion for an unknown window name");
#endif
        Fixture f;
        f.add("A");
        f.windows.show("A");
        // The requested name differs from the registered one only in case, so lookup is
        // case-sensitive; the same critical message is expected once for each call.
        const char* logged = "WindowRegistry: no window is registered as \"a\"";
        QTest::ignoreMessage(QtCriticalMsg, logged);
        QCOMPARE(f.windows.show("a"), nullptr);
        QTest::ignoreMessage(QtCriticalMsg, logged);
        f.windows.hide("a");
        // The failed hide must leave A visible, and no window named a is created.
        QVERIFY(f.windows.find("A")->isVisible());
        QCOMPARE(f.windows.loadedNames(), QStringList{"A"});
    }

    void windowHiddenByItsOwnLoadStaysHidden()
    {
        Fixture f;
        // The load hides its own window before show has returned; the registry must not make Start
        // visible again once the load finishes.
        f.add("Start", [](ProbeForm& w) {
            w.context().windows.show("Next");
            w.context().windows.hide("Start");
        });
        f.add("Next");
        f.windows.show("Start");
        QVERIFY(f.windows.isLoaded("Start"));
        QVERIFY(!f.windows.find("Start")->isVisible());
        QVERIFY(f.windows.find("Next")->isVisible());
    }

    void endingDuringLoadShowsNothing()
    {
        Fixture f;
        // Ending the program from inside load makes show return null and drop the half-loaded
        // window, and programEnded carries the code 1.
        f.add("Broken", [](ProbeForm& w) { w.context().windows.endProgram(1); });
        QVERIFY(f.windows.show("Broken") == nullptr);
        QCOMPARE(f.ended, 1);
        QVERIFY(f.windows.loadedNames().isEmpty());
    }

    void failedLoadLeavesNoWindowBehind()
    {
        Fixture f;
        bool fail = true;
        // fail is captured by reference, so flipping it later changes what the same registered
        // factory does.
        f.add("Exam", [&fail](ProbeForm&) {
            if (fail)
                throw store::StoreError("题库出错");
        });
        f.add("Index");
        f.windows.show("Index");
        // The store error escapes from show to the caller; Index stays loaded, so the program is
        // not ended.
        QVERIFY_THROWS_EXCEPTION(store::StoreError, f.windows.show("Exam"));
        QVERIFY(!f.windows.isLoaded("Exam"));
        QCOMPARE(f.ended, -1);
        fail = false;
        auto* exam = static_cast<ProbeForm*>(f.windows.show("Exam"));
        QVERIFY(exam && exam->isVisible());
        QCOMPARE(exam->loads, 1); // loaded afresh, not the broken one shown
    }

    // In every window Enter on the focused push button clicks it, as Space does; other keys and
    // other controls keep their own meaning.
    void enterClicksTheFocusedButton_data()
    {
        // key and modifiers are stored as ints and cast back in the test; clicked is the log
        // expected after one key press, empty when no button reacts.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("clicked");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true << "B";
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << "B";
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true << "B";
        QTest::newRow("disabled button") << int(Qt::Key_Return) << 0 << false << "";
        QTest::newRow("Ctrl+Return")
            << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << "";
        QTest::newRow("another key") << int(Qt::Key_X) << 0 << true << "";
    }
    void enterClicksTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, enabled);
        QFETCH(QString, clicked);
        Fixture f;
        QString log;
        QPushButton* b = nullptr;
        // The buttons are built inside load, which runs during show, so b is set by the time show
        // returns; B is moved down so the two buttons do not overlap.
        f.add("W", [&](ProbeForm& w) {
            auto* a = new QPushButton("A", &w);
            b = new QPushButton("B", &w);
            b->move(0, 40);
            QObject::connect(a, &QPushButton::clicked, [&log] { log += "A"; });
            QObject::connect(b, &QPushButton::clicked, [&log] { log += "B"; });
        });
        QWidget* w = f.windows.show("W");
        b->setEnabled(enabled);
        b->setFocus();
        // A disabled button cannot take focus or key events, so the press goes to the window, and
        // the empty expected log shows that button A did not react either.
        QTest::keyClick(enabled ? static_cast<QWidget*>(b) : w, Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(log, clicked);
    }

    // Enter in a text box is not a click of any button.
    void enterInATextBoxClicksNothing()
    {
        Fixture f;
        QString log;
        QLineEdit* edit = nullptr;
        // The line edit sits below button A; Return in the edit must not fall through to A.
        f.add("W", [&](ProbeForm& w) {
            auto* a = new QPushButton("A", &w);
            edit = new QLineEdit(&w);
            edit->move(0, 40);
            QObject::connect(a, &QPushButton::clicked, [&log] { log += "A"; });
        });
        f.windows.show("W");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(log, QString());
    }

    // A slot whose store call throws shows one error box naming the failure, and the program goes
    // on: the next click runs the slot again, a slot that succeeds shows nothing.
    void slotWhoseStoreCallThrowsShowsOneBox()
    {
        Fixture f;
        // A new database file in the temporary directory, so the query below fails on a missing
        // table rather than on a missing file.
        store::Connection bank(f.dir.filePath("bank.db"), "secret",
                               store::Connection::Mode::CreateIfMissing);
        store::Recordset rs;
        QPushButton failing;
        QPushButton working;
        int reached = 0;
        // This slot passes no title, so its box shows the title checked below; the working slot
        // names its own title but, never throwing, shows no box.
        QObject::connect(&failing, &QPushButton::clicked, &failing, guardedSlot(f.dialogs, [&] {
            rs.open(bank, "SELECT * FROM missing");
            ++reached; // never: the open threw
        }));
        // The working lambda accepts clicked's bool argument while the failing one takes none;
        // both are wrapped the same way.
        QObject::connect(&working, &QPushButton::clicked, &working,
                         guardedSlot(
                             f.dialogs, [&](bool) { ++reached; }, QStringLiteral("题库错误")));
        failing.click();
        QCOMPARE(f.dialogs.boxes.size(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("数据库错误"));
        QCOMPARE(f.dialogs.last().icon, platform::Icon::Error);
        QVERIFY2(f.dialogs.last().text.contains("missing"), qPrintable(f.dialogs.last().text));
        // The failed open leaves the recordset closed.
        QVERIFY(!rs.isOpen());
        working.click();
        QCOMPARE(reached, 1);
        QCOMPARE(f.dialogs.boxes.size(), 1);
        // reached stays 1 after this click, so the failing lambda again stops at the open.
        failing.click();
        QCOMPARE(f.dialogs.boxes.size(), 2);
        QCOMPARE(reached, 1);
    }

    void closeRequests()
    {
        Fixture f;
        f.add("Plain");
        // StripWindowButtons makes the window ignore close requests, as the first close event
        // below shows.
        f.add("Stripped", [](ProbeForm& w) { platform::StripWindowButtons(&w); });
        f.windows.show("Stripped");
        f.windows.show("Plain");
        QCloseEvent e1;
        // The close event is sent directly, as a close from the window frame would arrive.
        QApplication::sendEvent(f.windows.find("Stripped"), &e1);
        QVERIFY(f.windows.isLoaded("Stripped")); // ignored
        QCloseEvent e2;
        QApplication::sendEvent(f.windows.find("Plain"), &e2);
        QVERIFY(!f.windows.isLoaded("Plain")); // unloaded
        // Stripped is still loaded, so closing Plain does not end the program.
        QCOMPARE(f.ended, -1);
    }
};

// QTEST_MAIN creates a full application object, which the widget tests need.
QTEST_MAIN(TestForms)
#include "tst_forms.moc"
