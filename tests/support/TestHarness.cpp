#include "TestHarness.h"

#include "admin/AdminWindows.h"
#include "answering/AnsweringWindows.h"
#include "candidate/CandidateWindows.h"
#include "exam/ExamWindows.h"
#include "settings/SettingsWindows.h"

#include <QDir>
#include <QTest>

TestHarness::TestHarness(const BankBuilder& bank)
{
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    state.settings.programDir = programDir();
    state.settings.resultsDir = resultsDir();
    state.settings.lockPath = QDir(dir.path()).filePath(QStringLiteral("orlivane.lock"));
    bank.build(programDir());
    instance = std::make_unique<platform::SingleInstance>(state.settings.lockPath);
    context = std::make_unique<Context>(Context{state, dialogs, clock, windows, *instance});
    windows.setContext(context.get());
    registerCandidateWindows(windows);
    registerExamWindows(windows);
    registerAnsweringWindows(windows);
    registerSettingsWindows(windows);
    registerAdminWindows(windows);
}

// A box the test did not script fails the test. The harness lives inside a test function, so the
// failure is recorded for that function; one that outlives every test function ends the program.
// A test that has failed already may well have left boxes and answers behind: nothing more is said.
TestHarness::~TestHarness()
{
    const QStringList faults = dialogs.faults();
    if (faults.isEmpty())
        return;
    const QByteArray text = faults.join(QStringLiteral("\n  ")).toUtf8();
    if (!QTest::currentTestFunction())
        qFatal("%s", text.constData());
    else if (!QTest::currentTestFailed())
        QTest::qFail(text.constData(), __FILE__, __LINE__);
}

QString TestHarness::programDir() const
{
    return QDir(dir.path()).filePath(QStringLiteral("program"));
}

QString TestHarness::resultsDir() const
{
    return QDir(dir.path()).filePath(QStringLiteral("考试结果"));
}
