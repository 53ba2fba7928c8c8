/*
 * Implements the results journals subcommand. It parses the options, resolves the results folder
 * and an optional room-server connection string, then takes one of three paths. With --set-aside
 * it moves one journal aside through JournalReport::setAside. With no action flag it prints every
 * journal that JournalReport::list finds. With --complete it saves each journal in the Submitting
 * state through JournalReport::complete, passing a callback that hands the saved row to
 * ResultDelivery when a server is set. The exit status is Failed if a save or set-aside fails,
 * Partial if a saved row was not queued, and Ok otherwise.
 */
#include "commands/JournalsCommand.h"

#include "JournalReport.h"
#include "ToolIo.h"
#include "commands/UsageProblem.h"
#include "server/ConnInfo.h"
#include "server/PgConnection.h"
#include "server/ResultDelivery.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

// Prints one tab-separated line per journal. For unreadable journals the answered count and resume
// count are left blank, and their reason follows on its own indented line. The two counters decide
// which hints follow the total: for example, two Submitting entries and no unreadable ones print
// only the --complete hint.
void printList(const QList<JournalReport::Entry>& entries, const ToolIo& io)
{
    io.out << QStringLiteral("文件\t学号\t姓名\t状态\t已答题数\t开始时间\t续考次数\n");
    int submitting = 0;
    int unreadable = 0;
    for (const auto& e : entries) {
        const bool readable = e.state != JournalReport::State::Unreadable;
        QString state = JournalReport::stateText(e.state);
        // inUse is shown as a suffix on the state text rather than as a separate column.
        if (e.inUse)
            state += QStringLiteral("（正在进行）");
        io.out << QFileInfo(e.path).fileName() << '\t' << e.studentNo << '\t' << e.studentName
               << '\t' << state << '\t'
               << (readable ? QStringLiteral("%1/%2").arg(e.answered).arg(e.questions) : QString())
               << '\t' << e.startTime << '\t' << (readable ? QString::number(e.resumes) : QString())
               << '\n';
        if (!readable)
            io.out << QStringLiteral("\t原因：") << e.reason << '\n';
        submitting += e.state == JournalReport::State::Submitting ? 1 : 0;
        unreadable += readable ? 0 : 1;
    }
    io.out << QStringLiteral("共 %1 份答题记录。\n").arg(entries.size());
    if (submitting > 0)
        io.out << QStringLiteral("交卷中的成绩可以用 --complete 保存（每场只保存一次）。\n");
    if (unreadable > 0)
        io.out << QStringLiteral("无法读取的答题记录可以用 --set-aside 文件 移到一边（文件保留），"
                                 "考生就可以重新登录。\n");
}

} // namespace

QString JournalsCommand::name() const
{
    return QStringLiteral("journals");
}

QString JournalsCommand::help() const
{
    return QStringLiteral(
        "用法: orlivane-bank results journals [--results-dir DIR] [--server CONNINFO]\n"
        "                                     [--complete | --set-aside 文件]\n"
        "  列出成绩文件夹中的每份答题记录（考试没有结束或成绩没有保存的考试）：文件、学号、\n"
        "  姓名、状态（答题中 / 交卷中 / 无法读取；程序正在进行的注明“正在进行”）、已答题数、\n"
        "  开始时间和续考次数。\n"
        "  --complete      把交卷中的答题记录的成绩写入成绩文件（每场只写一次）并删除答题记录。\n"
        "                  设置了考场服务器时（--server，或环境变量 ORLIVANE_SERVER），成绩和考试\n"
        "                  程序结束考试时一样放进发送队列并发送到服务器（最多等 3 秒）；服务器\n"
        "                  没有确认的成绩留在队列中，用 results push 发送。\n"
        "  --set-aside 文件 把无法读取的答题记录（连同它的 -wal 文件）原样改名为\n"
        "                  “文件.时间.bad”，考生就可以重新登录。能读取的答题记录不会被移开。\n"
        "  成绩文件夹: --results-dir，或 ORLIVANE_RESULTS_DIR，或考试程序的默认文件夹。\n");
}

int JournalsCommand::run(const QStringList& arguments, const ToolIo& io) const
{
    const QCommandLineOption resultsDir(QStringLiteral("results-dir"), QString(),
                                        QStringLiteral("DIR"));
    const QCommandLineOption complete(QStringLiteral("complete"));
    const QCommandLineOption setAside(QStringLiteral("set-aside"), QString(),
                                      QStringLiteral("文件"));
    const QCommandLineOption serverOption(QStringLiteral("server"), QString(),
                                          QStringLiteral("CONNINFO"));
    QCommandLineParser parser;
    // parse comes from Command, and the template names the option that lacks its value. Any
    // positional left over is rejected below, because this subcommand takes none.
    const QStringList rest = parse(parser, {resultsDir, complete, setAside, serverOption},
                                   arguments, QStringLiteral("%1 后面需要参数。"));
    if (!rest.isEmpty())
        throw UsageProblem{QStringLiteral("results journals 不接受参数“%1”。").arg(rest[0])};
    // The two actions exclude each other; plain listing is what runs when neither is set.
    if (parser.isSet(complete) && parser.isSet(setAside))
        throw UsageProblem{QStringLiteral("--complete 和 --set-aside 不能同时使用。")};
    const QString dir = io.resultsDir(parser.value(resultsDir));
    // No server set: the rows stay in the results files only, as without a room server.
    const QString connInfo =
        server::ConnInfo::fromSetting(parser.value(serverOption), io.environment);
    // An empty string means no server. A non-empty string is checked before any journal is
    // touched, and a bad one is raised as a StoreError, not as a usage problem.
    if (!connInfo.isEmpty())
        if (auto checked = server::ConnInfo::check(connInfo); !checked)
            throw store::StoreError(checked.error());
    // The database password is used in every branch: set-aside, listing and completion.
    const QString password = io.databasePassword();

    if (parser.isSet(setAside)) {
        // A bare file name is one of the results folder.
        QString path = parser.value(setAside);
        // A relative path is tried against the working directory first and falls back to the
        // results folder only when no such file exists there. So a name copied from the listing's
        // file column resolves in the results folder unless the working directory has a file of
        // that name.
        if (QFileInfo(path).isRelative() && !QFileInfo::exists(path))
            path = QDir(dir).filePath(path);
        // The current time is handed to setAside for the new name; on success the result holds the
        // new path, which is printed with native separators.
        const auto moved = JournalReport::setAside(path, password, QDateTime::currentDateTime());
        if (!moved) {
            io.err << moved.error().text() << '\n';
            return BankTool::Failed;
        }
        io.out << QStringLiteral("答题记录已移到“%1”。考生现在可以重新登录。\n")
                      .arg(QDir::toNativeSeparators(*moved));
        return BankTool::Ok;
    }

    // The list is read once, and --complete walks this snapshot rather than rescanning the folder.
    const QList<JournalReport::Entry> entries = JournalReport::list(dir, password);
    if (!parser.isSet(complete)) {
        printList(entries, io);
        return BankTool::Ok;
    }
    int done = 0;
    int failed = 0;
    int notQueued = 0;
    for (const auto& e : entries) {
        // Only Submitting journals are completed; every other state is skipped without a message.
        if (e.state != JournalReport::State::Submitting)
            continue;
        // The row goes to the server as the exam program sends it at 结束考试: into the
        // candidate's outbox while the sitting is held here, then sent within 3 s.
        std::optional<base::Result<server::ResultDelivery::Outcome>> delivery;
        JournalReport::Recorded toServer;
        // Without a server, toServer stays a default-constructed Recorded.
        if (!connInfo.isEmpty())
            toServer = [&](const store::ResultRow& row, const store::SittingRecord& sitting,
                           bool held) {
                // The callback writes into delivery by reference from inside complete. The held
                // flag is passed through as complete gives it, and the attempt is bounded by
                // PgConnection's default timeout.
                delivery = server::ResultDelivery::deliver(
                    dir, password, connInfo, server::ResultDelivery::resultOf(row, sitting),
                    QDeadlineTimer(server::PgConnection::kDefaultTimeoutMs), held);
            };
        // A failed save is printed and counted, and the loop goes on, so one bad journal does not
        // stop the others.
        if (const auto result = JournalReport::complete(e, dir, password, toServer); !result) {
            io.err << result.error().text() << '\n';
            ++failed;
            continue;
        }
        io.out << QStringLiteral("已保存 %1 %2 的成绩，答题记录“%3”已删除。\n")
                      .arg(e.studentNo, e.studentName, QFileInfo(e.path).fileName());
        ++done;
        // No delivery attempt means there is no server line to print for this journal.
        if (!delivery)
            continue;
        // A delivery error only raises notQueued, which lowers the exit status to Partial, not
        // Failed.
        if (!*delivery) {
            // The results file holds the row; only its way to the server is missing.
            io.err << delivery->error().text() << '\n'
                   << QStringLiteral("%1 %2 的成绩没有放进发送队列，没有发送到考场服务器。\n")
                          .arg(e.studentNo, e.studentName);
            ++notQueued;
        } else if (**delivery == server::ResultDelivery::Outcome::Acknowledged) {
            io.out << QStringLiteral("成绩已发送到考场服务器。\n");
        } else {
            io.out << QStringLiteral("考场服务器没有确认，成绩留在发送队列中，"
                                     "可以用 orlivane-bank results push 发送。\n");
        }
    }
    // Failed wins over Partial. For example, 3 done, 0 failed and 1 not queued gives Partial.
    io.out << QStringLiteral("保存了 %1 场考试的成绩；%2 场没有保存。\n").arg(done).arg(failed);
    if (failed > 0)
        return BankTool::Failed;
    return notQueued == 0 ? BankTool::Ok : BankTool::Partial;
}
