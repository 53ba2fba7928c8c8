#pragma once

// One run of the real program binary, started offscreen and fed keystrokes on its standard input
// line by line (see platform::KeyboardFeed).
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStringList>

class ProgramRun
{
public:
    // `environment` adds to (or overrides) the test's own environment.
    // `arguments` come after the folders and the key feed (e.g. --admin).
    ProgramRun(const QString& programDir, const QString& resultsDir, const QString& tempDir,
               const QProcessEnvironment& environment = {}, const QStringList& arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), tempDir); // a lock of its own for the single copy
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("ORLIVANE_DB_PASSWORD"));
        env.insert(environment);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orlivane")),
            QStringList{QStringLiteral("--dir"), programDir, QStringLiteral("--results-dir"),
                        resultsDir, QStringLiteral("--keys-from-stdin")} +
                arguments);
    }
    ~ProgramRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool started() { return m_process.waitForStarted(10000); }
    void keys(const QStringList& lines) { m_process.write((lines.join('\n') + '\n').toUtf8()); }
    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    // SIGKILL: no handler runs, nothing is closed or flushed by the program.
    void killHard()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    bool ended(int ms) { return m_process.waitForFinished(ms); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    QProcess m_process;
};
