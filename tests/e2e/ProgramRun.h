#pragma once

// The real program binary, started offscreen and fed command lines on its standard input
// (keys, text, accessibility actions), with what its answer journal and results file hold.
#include "store/AnswerJournal.h"
#include "store/Connection.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <optional>

namespace e2e {

inline const QString kPassword = QStringLiteral("718264");
inline const QString kNumber = QStringLiteral("20260001");
inline const QString kName = QStringLiteral("学生甲");

// One run of the program, fed keystrokes line by line.
class ProgramRun
{
public:
    // Offscreen, or on the X display `display` where one is given.
    ProgramRun(const QString& programDir, const QString& resultsDir, const QString& tempDir,
               const QString& display = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("TMPDIR"), tempDir); // a lock of its own for the single copy
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("ORLIVANE_DB_PASSWORD"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orlivane")),
            {QStringLiteral("--dir"), programDir, QStringLiteral("--results-dir"), resultsDir,
             QStringLiteral("--keys-from-stdin")});
    }
    ~ProgramRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool started() { return m_process.waitForStarted(10000); }
    void keys(const QStringList& lines) { m_process.write((lines.join('\n') + '\n').toUtf8()); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // SIGKILL: no handler runs, nothing is closed or flushed by the program.
    void killHard()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    bool ended(int ms) { return m_process.waitForFinished(ms); }
    qint64 processId() const { return m_process.processId(); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    QProcess m_process;
};

// The journal as the disk holds it now, or nothing while it cannot be read.
inline std::optional<store::JournalState> journalNow(const QString& path)
{
    if (!QFile::exists(path))
        return std::nullopt;
    try {
        return store::AnswerJournal::read(path, kPassword);
    } catch (const store::StoreError&) {
        return std::nullopt;
    }
}

inline QList<QStringList> resultRows(const QString& path)
{
    QList<QStringList> rows;
    store::Connection db(path, kPassword);
    store::Statement st(db,
                        QStringLiteral("SELECT 学号, 姓名, 总分, 单选题, 多选题, 是非题, 填空题, "
                                       "试卷号 FROM 成绩 ORDER BY rowid"));
    while (st.step()) {
        QStringList row;
        for (int c = 0; c < 8; ++c)
            row << st.column(c).toString();
        rows << row;
    }
    return rows;
}

inline const QStringList kLogin = {
    QStringLiteral("type ") + kNumber, QStringLiteral("key Tab"), QStringLiteral("type ") + kName,
    QStringLiteral("key Return"), // 登录
    QStringLiteral("key Return"), // 是: the number and name are right
    QStringLiteral("wait 300"),
};

// From the paper selection after the login: the random paper, the start password "kaishi", into
// the exam.
inline const QStringList kStartRandomExam = {
    QStringLiteral("key Down"),    QStringLiteral("key Down"),
    QStringLiteral("key Down"), // 随机组卷
    QStringLiteral("key Return"),  QStringLiteral("key Return"), QStringLiteral("wait 300"),
    QStringLiteral("type kaishi"), QStringLiteral("key Return"),
    QStringLiteral("wait 300"), // start password
    QStringLiteral("key Return"),
    QStringLiteral("wait 300"), // 进入考试
};

} // namespace e2e
