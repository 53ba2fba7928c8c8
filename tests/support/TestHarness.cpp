#include "TestHarness.h"

#include "admin/AdminWindows.h"
#include "answering/AnsweringWindows.h"
#include "candidate/CandidateWindows.h"
#include "exam/ExamWindows.h"
#include "settings/SettingsWindows.h"

#include <QDir>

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

TestHarness::~TestHarness() = default;

QString TestHarness::programDir() const
{
    return QDir(dir.path()).filePath(QStringLiteral("program"));
}

QString TestHarness::resultsDir() const
{
    return QDir(dir.path()).filePath(QStringLiteral("考试结果"));
}
