#pragma once

// The real program binary, started offscreen (or on an X display) and fed command lines on its
// standard input line by line (keys, text, waits, accessibility actions; see
// platform::KeyboardFeed), with what its answer journal and results file hold.
#include "BankBuilder.h"
#include "store/AnswerJournal.h"
#include "store/Connection.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <optional>

namespace e2e {

inline const QString kPassword = QStringLiteral("718264");
inline const QString kNumber = QStringLiteral("20260001");
inline const QString kName = QStringLiteral("学生甲");

// Generous: the instrumented build starts and answers far slower than the Release one.
constexpr int kRunTimeoutMs = 120000;

// What a run needs to show its windows on the X server `display` instead of offscreen.
inline QProcessEnvironment onDisplay(const QString& display)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

// One run of the program.
class ProgramRun
{
public:
    // `environment` adds to (or overrides) the test's own environment.
    // `extraArguments` come after the folders and the key feed (e.g. --admin).
    ProgramRun(const QString& programDir, const QString& resultsDir, const QString& tempDir,
               const QProcessEnvironment& environment = {}, const QStringList& extraArguments = {})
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
                extraArguments);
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
    // SIGKILL: no handler runs, nothing is closed or flushed by the program.
    void killHard()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    bool ended(int ms) { return m_process.waitForFinished(ms); }
    // Waits until the program has written `line` on its standard output (a feed's "say").
    bool said(const QString& line, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        const QByteArray wanted = line.toUtf8() + '\n';
        while (!m_output.contains(wanted)) {
            const qint64 left = ms - timer.elapsed();
            if (left <= 0 || (!m_process.waitForReadyRead(int(left)) && !running()))
                return false;
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }
    qint64 processId() const { return m_process.processId(); }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    QProcess m_process;
    QByteArray m_output; // standard output read so far
};

// Polls until done() holds or ms of wall time have passed. Each poll may open the encrypted
// journal, which takes a good part of a second on a loaded machine, so the time is measured, not
// counted in polls as QTRY_VERIFY does.
template <class Done> bool waitUntil(Done done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(200);
    }
    return true;
}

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

// 学号, 姓名, 总分, the four type scores and 试卷号 of every row of 成绩.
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

// Six questions of each type where every question of a type has the same key (B, AC, N, 答案) and
// the start password "kaishi": a random paper scores alike whichever questions it draws.
inline void buildSameKeyBank(const QString& programDir)
{
    BankBuilder bank;
    bank.startPassword = QStringLiteral("kaishi");
    for (int s = 1; s <= 6; ++s) {
        bank.question(1, s, QStringLiteral("B"));
        bank.question(2, s, QStringLiteral("AC"));
        bank.question(3, s, QStringLiteral("N"));
        bank.question(4, s, QStringLiteral("答案"));
    }
    bank.build(programDir);
}

// Every step waits for its window or control by name, so the scripts hold however long a window
// takes to come up and wherever a control sits in the tab order.

// kNumber and kName, confirmed.
inline const QStringList kLogin = {
    QStringLiteral("waitfor Frm_Start"),  QStringLiteral("waitfocus Text1"),
    QStringLiteral("type ") + kNumber,    QStringLiteral("tabto Text2"),
    QStringLiteral("type ") + kName,
    QStringLiteral("key Return"), // 登录
    QStringLiteral("waitfor MessageBox"),
    QStringLiteral("key Return"), // 是: number and name are right
};

// From the paper selection after the login: the random paper and the start password "kaishi",
// up to the exam window.
inline const QStringList kStartRandomExam = {
    "waitfor Frm_Index", "tabto CboChoose",    "key Down",    "key Down",
    "key Down", // 随机组卷
    "key Return",        "waitfor MessageBox",
    "key Return", // 是: this paper
    "waitfor Frm_mima",  "waitfocus Text1",    "type kaishi",
    "key Return", // the proctor's start password
    "waitfor Frm_Exam",
};

// From the login of a candidate whose sitting was cut off: 是 (continue), the start password,
// up to the exam window.
inline const QStringList kResumeSitting = {
    "waitfor MessageBox", "key Return", // 是: continue the sitting
    "waitfor Frm_mima",   "waitfocus Text1", "type kaishi",
    "key Return", // the proctor's start password again
    "waitfor Frm_Exam",
};

// From the exam window: 进入考试 (or 继续考试), up to the question window.
inline const QStringList kEnterQuestions = {"key Return", "waitfor Frm_Basic"};

// From the question window: 查看, 退出, 结束考试, 是 (否 is the default), and the closing box
// that says the row is stored.
inline const QStringList kEndExam = {
    "key Alt+K",          "waitfor Frm_Answer", "tabto CmdEsc", "key Space", // 查看, 退出
    "waitfor Frm_Exam",   "tabto CmdEsc",       "key Space",                 // 结束考试
    "waitfor MessageBox", "key Alt+Y",                                       // 是
    "waitfor 交卷",       "key Return",
};

} // namespace e2e
