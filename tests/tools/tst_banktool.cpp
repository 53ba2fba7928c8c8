/*
 * Tests the bank command-line tool both in-process, through BankTool::run, and as a separate
 * executable. runTool passes arguments and an environment built from scratch to run, and collects
 * the exit status, stdout and stderr as strings. Loaded then opens a produced bank through
 * store::LoadConfiguration so the tests can check its contents. initTestCase builds one shared
 * bank with known admin and start passwords, which the config and command-line tests read, so it
 * must run before them. Other tests make their own folders under the same temporary directory, and
 * the sqlcipher test reads a bank with an external shell to check that it is encrypted.
 */
#include "BankInit.h"
#include "BankTool.h"
#include "RandomPassword.h"
#include "store/BankSchema.h"
#include "store/LoadConfiguration.h"
#include "store/PasswordHash.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one in-process run: exit code and the text the tool wrote to each stream.
struct Outcome
{
    // Stays -1 until runTool stores the value returned by BankTool::run.
    int status = -1;
    QString out;
    QString err;
};

using Env = QMap<QString, QString>;

// Runs the tool in this process with exactly the given environment variables.
Outcome runTool(const QStringList& args, const Env& vars = {})
{
    // Starts from an empty environment rather than the system one, so ORLIVANE_* variables set in
    // the shell running the tests cannot change what the tool sees.
    QProcessEnvironment env;
    for (auto it = vars.begin(); it != vars.end(); ++it)
        env.insert(it.key(), it.value());
    Outcome o;
    QTextStream out(&o.out);
    QTextStream err(&o.err);
    o.status = BankTool::run(args, env, out, err);
    // QTextStream buffers its writes, so without these flushes the strings in o could be missing
    // the tool's last output.
    out.flush();
    err.flush();
    return o;
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The password printed after a label, as the tool prints a generated one.
QString printedPassword(const QString& out, const QString& label)
{
    // The label is escaped because it contains spaces and CJK text. It must be followed by a
    // full-width parenthesis that starts with "随机生成", and then ": " and one non-space token, which
    // is captured. Example: "考试开始密码（随机生成…）: Ab3…" yields "Ab3…". If the password was taken from
    // the environment, this marker is absent and the result is empty.
    const auto m = QRegularExpression(QRegularExpression::escape(label) +
                                      QStringLiteral("（随机生成[^）]*）: (\\S+)"))
                       .match(out);
    return m.captured(1);
}

// SharedState filled by loading a bank folder with a given key. LoadConfiguration throws
// store::StoreError when the key does not open the file, as the test of a custom database password
// shows.
struct Loaded : store::SharedState
{
    Loaded(const QString& dir, const QString& password)
    {
        // Both settings must be set before LoadConfiguration, which reads them to locate and
        // unlock the bank.
        settings.programDir = dir;
        settings.dbPassword = password;
        store::LoadConfiguration(*this);
    }
    // Closes the bank when the object goes out of scope, so later runs of the tool in the same
    // folder do not meet an open connection.
    ~Loaded() { closeBank(); }
};

} // namespace

// Each test works in subfolders of one temporary directory, which is removed when the test object
// is destroyed.
class TestBankTool : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set by initTestCase and read by configShowListsSettingsWithoutSecrets and by commandLine
    // rows through the "@bank" placeholder.
    QString m_bank; // a bank made once, with known passwords

    // Only builds a path. The tool is expected to create the folder itself.
    QString fresh(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_bank = fresh(QStringLiteral("bank"));
        // The passwords are fixed here so that configShowListsSettingsWithoutSecrets can check
        // that neither of them appears in the output.
        const Outcome o = runTool({"init", m_bank}, {{"ORLIVANE_ADMIN_PASSWORD", "Adm1n-Pw"},
                                                     {"ORLIVANE_START_PASSWORD", "Start-Pw"}});
        QCOMPARE(o.status, 0);
    }

    void initCreatesLoadableBank_data()
    {
        // Because an empty value means "leave unset", these rows cannot test a variable that is
        // set to an empty string. existingBankIsReplacedOnlyWithForce covers that case.
        QTest::addColumn<QString>("dbPassword"); // empty: not set
        QTest::addColumn<QString>("adminPassword");
        QTest::addColumn<QString>("startPassword");
        QTest::newRow("passwords generated") << ""
                                             << ""
                                             << "";
        // The spaces and the quote check that values from the environment are used as given, with
        // no trimming, and that quoting does not break when they are stored.
        QTest::newRow("passwords from environment") << ""
                                                    << "Ab c'd"
                                                    << " kaishi ";
        // The quote in the key checks that it survives being passed to the database as a key.
        QTest::newRow("own database password") << "geheim'1"
                                               << ""
                                               << "Qz9-start";
    }

    void initCreatesLoadableBank()
    {
        QFETCH(QString, dbPassword);
        QFETCH(QString, adminPassword);
        QFETCH(QString, startPassword);
        Env env;
        if (!dbPassword.isEmpty())
            env["ORLIVANE_DB_PASSWORD"] = dbPassword;
        if (!adminPassword.isEmpty())
            env["ORLIVANE_ADMIN_PASSWORD"] = adminPassword;
        if (!startPassword.isEmpty())
            env["ORLIVANE_START_PASSWORD"] = startPassword;
        // The data tags contain spaces, and the folder is two levels deeper than any existing
        // folder, so init must create the missing parents.
        const QString dir = fresh(QStringLiteral("init/%1/deeper").arg(QTest::currentDataTag()));
        const Outcome o = runTool({"init", dir}, env);
        QVERIFY2(o.status == 0, qPrintable(o.err));
        QCOMPARE(o.err, QString());
        const QString path = store::BankSchema::filePath(dir);
        // The tool reports where it wrote the bank as an absolute path, even when it is given a
        // relative one.
        QVERIFY(o.out.contains(QFileInfo(path).absoluteFilePath()));
        // Nothing but the bank is left in the folder.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"vexa.mdb"});

        // A password missing from the environment must be read back from stdout, because that is
        // the only place a generated one appears.
        const QString admin = adminPassword.isEmpty()
                                  ? printedPassword(o.out, QStringLiteral("管理员 admin 的密码"))
                                  : adminPassword;
        const QString start = startPassword.isEmpty()
                                  ? printedPassword(o.out, QStringLiteral("考试开始密码"))
                                  : startPassword;
        for (const QString& pw : {admin, start}) {
            // A password from the environment must not be echoed. Only the note "取自环境变量" marks
            // where it came from.
            if (pw == adminPassword || pw == startPassword) {
                QVERIFY2(!o.out.contains(pw), "a password from the environment is printed");
                QVERIFY(o.out.contains(QStringLiteral("取自环境变量")));
            } else {
                // Generated passwords are 10 characters, each one taken from
                // RandomPassword::alphabet().
                QCOMPARE(pw.size(), 10);
                for (const QChar c : pw)
                    QVERIFY(RandomPassword::alphabet().contains(c));
            }
        }
        // Generated admin and start passwords must differ, so one cannot stand in for the other.
        QVERIFY(admin != start);

        // Without ORLIVANE_DB_PASSWORD the bank is keyed with
        // store::Settings::defaultDbPassword().
        const QString key =
            dbPassword.isEmpty() ? store::Settings::defaultDbPassword() : dbPassword;
        Loaded s(dir, key);
        const store::PaperConfig& p = s.paperConfig;
        QCOMPARE(p.Biaoti, QStringLiteral("计算机应用基础"));
        QVERIFY(p.LxKs);
        QVERIFY(!p.ZFjs);
        // Comparing the fields as lists makes a failure print every value at once.
        QCOMPARE(QList<int>({p.ZNo, p.SCNo, p.SMNo, p.SJNo, p.STNo, p.SCfs, p.SMfs, p.SJfs, p.STfs,
                             p.JSsj}),
                 QList<int>({3, 20, 10, 10, 5, 2, 3, 1, 2, 90}));
        QCOMPARE(s.rsPaper.value(QStringLiteral("KeyDisp")).toInt(), 0);
        // Only lower bounds are checked for the seeded question counts, so adding questions does
        // not break this test.
        QVERIFY(s.SCCount >= 60 && s.SMCount >= 30 && s.SJCount >= 40 && s.STCount >= 20);

        QCOMPARE(s.UserCount, 2);
        s.rsUsers.moveFirst();
        QCOMPARE(s.rsUsers.value(QStringLiteral("userid")).toInt(), 1);
        QCOMPARE(s.rsUsers.text(QStringLiteral("UserName")), QStringLiteral("Guest"));
        QCOMPARE(s.rsUsers.text(QStringLiteral("Faculty")), QStringLiteral("一般用户"));
        // The Guest row's stored hash verifies against an empty password.
        QVERIFY(
            store::PasswordHash::verify(s.rsUsers.text(QStringLiteral("userpassword")), QString()));
        s.rsUsers.moveNext();
        QCOMPARE(s.rsUsers.value(QStringLiteral("userid")).toInt(), 2);
        QCOMPARE(s.rsUsers.text(QStringLiteral("UserName")), QStringLiteral("admin"));
        QCOMPARE(s.rsUsers.text(QStringLiteral("Faculty")), QStringLiteral("管理员"));

        const QString adminHash = s.rsUsers.text(QStringLiteral("userpassword"));
        // The admin password is stored as an argon2id hash, never as plain text. The next check
        // confirms that a different string fails to verify.
        QVERIFY(adminHash != admin && adminHash.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(store::PasswordHash::verify(adminHash, admin));
        QVERIFY(!store::PasswordHash::verify(adminHash, admin.toUpper() + QStringLiteral("x")));
        // The start password is stored in paper.mima as an argon2id hash in the same way.
        QVERIFY(p.mima != start && p.mima.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(store::PasswordHash::verify(p.mima, start));

        if (!dbPassword.isEmpty()) {
            // The file is keyed with the password given, not with the default.
            QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                     Loaded(dir, store::Settings::defaultDbPassword()));
        }
    }

    void existingBankIsReplacedOnlyWithForce()
    {
        const QString dir = fresh(QStringLiteral("force"));
        const QString path = store::BankSchema::filePath(dir);
        // Builds the bank with every password generated and the default key.
        QCOMPARE(runTool({"init", dir}).status, 0);
        const QByteArray before = fileBytes(path);

        // A second init without --force must fail with status 1, print nothing to stdout, and
        // leave the file byte-for-byte unchanged.
        Outcome o = runTool({"init", dir});
        QCOMPARE(o.status, 1);
        QCOMPARE(o.out, QString());
        QVERIFY2(o.err.contains(QStringLiteral("已经存在")) && o.err.contains("--force"),
                 qPrintable(o.err));
        QCOMPARE(fileBytes(path), before);

        // A replacement that fails leaves the old bank as it was.
        o = runTool({"init", dir, "--force"}, {{"ORLIVANE_DB_PASSWORD", ""}});
        QCOMPARE(o.status, 1);
        QVERIFY2(o.err.contains(QStringLiteral("数据库密码为空")), qPrintable(o.err));
        QCOMPARE(fileBytes(path), before);

        // --force is accepted before the folder as well as after it.
        o = runTool({"init", "--force", dir}, {{"ORLIVANE_ADMIN_PASSWORD", "neu"}});
        QVERIFY2(o.status == 0, qPrintable(o.err));
        QVERIFY(fileBytes(path) != before);
        // Only the bank is left after the replacement, with no backup or temporary copy of the old
        // file.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"vexa.mdb"});
        Loaded s(dir, store::Settings::defaultDbPassword());
        // The last user row is admin, as initCreatesLoadableBank shows, so its hash must now
        // verify against the new admin password.
        s.rsUsers.moveLast();
        QVERIFY(store::PasswordHash::verify(s.rsUsers.text(QStringLiteral("userpassword")), "neu"));
    }

    void configShowListsSettingsWithoutSecrets()
    {
        const Outcome o = runTool({"config", "show", m_bank});
        QVERIFY2(o.status == 0, qPrintable(o.err));
        // Lines are compared whole, so the expected strings fix the exact formatting, including
        // the two-space indent of user rows.
        const QStringList lines = o.out.split(QLatin1Char('\n'));
        for (const char* expected :
             {"Biaoti: 计算机应用基础", "SCNo: 20", "SMNo: 10", "SJNo: 10", "STNo: 5", "ZNo: 3",
              "SCfs: 2", "SMfs: 3", "SJfs: 1", "STfs: 2", "ZFjs: 0（显示剩余时间）",
              "JSsj: 90 分钟", "LxKs: 1（考试模式）", "mima: (已设置)", "KeyDisp: 0",
              "  1 Guest 一般用户", "  2 admin 管理员"})
            QVERIFY2(lines.contains(QString::fromUtf8(expected)), expected);
        // Users are listed in userid order, so Guest comes before admin.
        QVERIFY(lines.indexOf("  1 Guest 一般用户") < lines.indexOf("  2 admin 管理员"));
        Loaded s(m_bank, store::Settings::defaultDbPassword());
        // The question-count line is built from the counts actually loaded, because the seeded
        // counts are only bounded from below.
        QVERIFY(o.out.contains(QStringLiteral("单选题 %1，多选题 %2，判断题 %3，填空题 %4")
                                   .arg(s.SCCount)
                                   .arg(s.SMCount)
                                   .arg(s.SJCount)
                                   .arg(s.STCount)));
        // Neither a password hash prefix nor the passwords given in initTestCase may appear in the
        // output.
        for (const char* secret : {"$argon2", "Adm1n-Pw", "Start-Pw"})
            QVERIFY2(!o.out.contains(QLatin1String(secret)), secret);
    }

    void commandLine_data()
    {
        // "@bank" is replaced as a substring, so "@bank/none" becomes a missing subfolder of the
        // shared bank.
        QTest::addColumn<QStringList>("args");   // "@bank" stands for the bank made once
        QTest::addColumn<QString>("dbPassword"); // "-": not set
        // The rows use 0 for success, 1 for a failure after parsing, such as a missing bank or a
        // wrong key, and 2 for a usage error.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString none = QStringLiteral("-");
        QTest::newRow("help") << QStringList{"--help"} << none << 0 << "init DIR [--force]"
                              << "";
        QTest::newRow("help after command")
            << QStringList{"init", "-h"} << none << 0 << "init DIR [--force]"
            << "";
        QTest::newRow("version") << QStringList{"--version"} << none << 0 << BankTool::version()
                                 << "";
        QTest::newRow("no command") << QStringList{} << none << 2 << ""
                                    << "缺少命令";
        QTest::newRow("unknown command") << QStringList{"create", "x"} << none << 2 << ""
                                         << "未知命令“create”";
        QTest::newRow("unknown option") << QStringList{"init", "x", "--forse"} << none << 2 << ""
                                        << "未知选项“--forse”";
        QTest::newRow("init without folder") << QStringList{"init", "--force"} << none << 2 << ""
                                             << "init 需要一个文件夹参数";
        QTest::newRow("init with two folders") << QStringList{"init", "a", "b"} << none << 2 << ""
                                               << "多出了“b”";
        QTest::newRow("config without show") << QStringList{"config"} << none << 2 << ""
                                             << "子命令 show";
        QTest::newRow("config list") << QStringList{"config", "list", "@bank"} << none << 2 << ""
                                     << "未知的 config 子命令“list”";
        QTest::newRow("config show option")
            << QStringList{"config", "show", "@bank", "--force"} << none << 2 << ""
            << "未知选项“--force”";
        QTest::newRow("config show, no bank")
            << QStringList{"config", "show", "@bank/none"} << none << 1 << ""
            << "找不到数据库文件";
        // This key differs from the one in the next row only in its last digit, so the row checks
        // that the key itself is verified, not only that one is given.
        QTest::newRow("config show, wrong password")
            << QStringList{"config", "show", "@bank"} << "718265" << 1 << ""
            << "数据库密码不对";
        QTest::newRow("config show, password set")
            << QStringList{"config", "show", "@bank"} << "718264" << 0 << "mima: (已设置)"
            << "";
        // --help wins even over arguments that would otherwise be a usage error with status 2.
        QTest::newRow("help anywhere")
            << QStringList{"init", "a", "b", "--help"} << none << 0 << "init DIR [--force]"
            << "";
        QTest::newRow("help of a subcommand") << QStringList{"results", "collect", "-h"} << none
                                              << 0 << "results collect [--results-dir DIR]"
                                              << "";
        QTest::newRow("help of check")
            << QStringList{"check", "--help"} << none << 0 << "用法: orlivane-bank check DIR"
            << "";
        // For an unknown command, --help prints the general usage, which lists every command,
        // including "questions import DIR".
        QTest::newRow("help of an unknown command")
            << QStringList{"bogus", "--help"} << none << 0 << "questions import DIR"
            << "";
        QTest::newRow("switch with a value")
            << QStringList{"init", "x", "--force=1"} << none << 2 << ""
            << "未知选项“--force=1”";
        QTest::newRow("group of short options")
            << QStringList{"init", "x", "-fx"} << none << 2 << ""
            << "未知选项“-fx”";
        QTest::newRow("check with two folders") << QStringList{"check", "a", "b"} << none << 2 << ""
                                                << "check 只接受一个文件夹参数，多出了“b”";
        // "-1" is taken as a value and not as an option, so parsing succeeds and the value check
        // fails it with status 1.
        QTest::newRow("config set, negative value reaches the check")
            << QStringList{"config", "set", "@bank", "SJNo", "-1"} << none << 1 << ""
            << "“SJNo”的值“-1”小于 0";
        QTest::newRow("config set, too many")
            << QStringList{"config", "set", "@bank", "SCNo", "5", "6"} << none << 2 << ""
            << "config set 的参数太多，多出了“6”";
        QTest::newRow("import with both modes")
            << QStringList{"questions", "import", "@bank", "q.csv", "--append", "--replace"} << none
            << 2 << ""
            << "--append 和 --replace 只能选一个";
        QTest::newRow("export, unknown option")
            << QStringList{"questions", "export", "@bank", "--append", "q.csv"} << none << 2 << ""
            << "未知选项“--append”";
        QTest::newRow("level without value")
            << QStringList{"accounts", "add", "@bank", "n", "--level"} << none << 2 << ""
            << "--level 后面需要权限";
        QTest::newRow("level only for add")
            << QStringList{"accounts", "passwd", "@bank", "n", "--level", "操作员"} << none << 2
            << ""
            << "未知选项“--level”";
        // Eleven characters is one more than the limit named in the message.
        QTest::newRow("account name too long")
            << QStringList{"accounts", "add", "@bank", "12345678901"} << none << 1 << ""
            << "用户名不得为空或是超过10位！";
        QTest::newRow("collect without output")
            << QStringList{"results", "collect"} << none << 2 << ""
            << "results collect 需要 -o 输出文件";
        QTest::newRow("output without value")
            << QStringList{"results", "collect", "-o"} << none << 2 << ""
            << "-o 后面需要参数";
        QTest::newRow("collect, stray argument")
            << QStringList{"results", "collect", "-o", "x.csv", "y"} << none << 2 << ""
            << "results collect 不接受参数“y”";
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, dbPassword);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        args.replaceInStrings(QStringLiteral("@bank"), m_bank);
        Env env;
        // "-" marks "not set", because an empty string is itself a value worth passing.
        if (dbPassword != QLatin1String("-"))
            env["ORLIVANE_DB_PASSWORD"] = dbPassword;
        const Outcome o = runTool(args, env);
        QCOMPARE(o.status, status);
        // An empty expected string means the stream must be empty. Otherwise it only has to
        // contain the expected text.
        QVERIFY2(out.isEmpty() ? o.out.isEmpty() : o.out.contains(out), qPrintable(o.out));
        QVERIFY2(err.isEmpty() ? o.err.isEmpty() : o.err.contains(err), qPrintable(o.err));
        // Every usage error must point the user to --help.
        if (status == 2)
            QVERIFY(o.err.contains(QStringLiteral("--help")));
    }

    void toolBinaryCreatesAndShowsBank()
    {
        // The folder name has a space and non-ASCII characters, which tests path handling through
        // argv and the UTF-8 output.
        const QString dir = fresh(QStringLiteral("binary dir/程序"));
        QProcess p;
        // The real executable inherits the system environment, so the password variables are
        // removed to keep the test independent of the shell. Only the start password is given.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORLIVANE_START_PASSWORD"), QStringLiteral("los"));
        env.remove(QStringLiteral("ORLIVANE_DB_PASSWORD"));
        env.remove(QStringLiteral("ORLIVANE_ADMIN_PASSWORD"));
        p.setProcessEnvironment(env);

        // ORLIVANE_BANK_TOOL is the tool's path, defined at build time. The long timeout allows
        // for the time it takes to create the bank and hash the passwords.
        p.start(QStringLiteral(ORLIVANE_BANK_TOOL), {"init", dir});
        QVERIFY(p.waitForFinished(60000));
        QString out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(out.contains(store::BankSchema::filePath(dir)), qPrintable(out));
        // The admin password was generated, so it is printed. The start password came from the
        // environment, so it is neither labelled as generated nor echoed.
        QVERIFY(!printedPassword(out, QStringLiteral("管理员 admin 的密码")).isEmpty());
        QVERIFY(printedPassword(out, QStringLiteral("考试开始密码")).isEmpty());
        QVERIFY(!out.contains(QStringLiteral("los")));

        p.start(QStringLiteral(ORLIVANE_BANK_TOOL), {"config", "show", dir});
        QVERIFY(p.waitForFinished(60000));
        out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitCode(), 0);
        // The surrounding newlines require "mima: (已设置)" to be a whole line of output.
        QVERIFY2(out.contains(QStringLiteral("\nmima: (已设置)\n")), qPrintable(out));

        p.start(QStringLiteral(ORLIVANE_BANK_TOOL), {"init", dir});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("已经存在")));

        // An unknown option with no command is a usage error with exit code 2.
        p.start(QStringLiteral(ORLIVANE_BANK_TOOL), {"--bogus"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError())
                    .contains(QStringLiteral("未知选项“--bogus”")));
    }

    void sqlcipherShellReadsBankOnlyWithKey_data()
    {
        QTest::addColumn<QString>("keyLine");
        QTest::addColumn<bool>("readable");
        // Only the row labelled as the database password is expected to open the bank that init
        // builds without ORLIVANE_DB_PASSWORD.
        QTest::newRow("database password") << "PRAGMA key='718264';" << true;
        QTest::newRow("no key") << "" << false;
        QTest::newRow("wrong key") << "PRAGMA key='718265';" << false;
    }

    void sqlcipherShellReadsBankOnlyWithKey()
    {
        QFETCH(QString, keyLine);
        QFETCH(bool, readable);
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
        // The test is skipped rather than failed on machines without the shell.
        if (shell.isEmpty())
            QSKIP("the sqlcipher shell is not installed");
        const QString dir = fresh(QStringLiteral("shell"));
        // The three rows share this folder, so only the first row to run creates the bank.
        if (!QFile::exists(store::BankSchema::filePath(dir)))
            QCOMPARE(runTool({"init", dir}).status, 0);

        QProcess p;
        // -batch keeps the shell from prompting, and the commands arrive on stdin.
        p.start(shell, {"-batch", store::BankSchema::filePath(dir)});
        QVERIFY(p.waitForStarted());
        p.write((keyLine + "\n.tables\nPRAGMA table_info(subjects);\n").toUtf8());
        // Closing stdin gives the shell end of input, so it exits and waitForFinished can return.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (!readable) {
            // This is SQLite's error for a file it cannot read as a database, which is what an
            // encrypted file looks like without the right key.
            QVERIFY2(err.contains(QStringLiteral("file is encrypted or is not a database")),
                     qPrintable(err));
            QVERIFY(!out.contains(QStringLiteral("subjects")));
            QVERIFY(p.exitCode() != 0);
            return;
        }
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QStringList tables;
        QStringList columns;
        // table_info prints rows as "cid|name|…", and .tables prints names separated by spaces
        // with no '|'. A row is accepted as a column only if its cid is the next index, starting
        // from 0. The isEmpty check stops an empty first cell, which toInt reads as 0, from
        // passing as cid 0.
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList cells = line.split(QLatin1Char('|'));
            if (cells.size() >= 2 && cells[0].toInt() == columns.size() && !cells[0].isEmpty())
                columns << cells[1];
            else if (cells.size() == 1)
                tables << line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        // .tables may spread names over several lines and columns, so they are sorted before the
        // comparison.
        tables.sort();
        QCOMPARE(tables, QStringList({"UserEdit", "paper", "subjects"}));
        QCOMPARE(columns, store::BankSchema::subjectsColumns());
    }
};

// The tests need no GUI, so a QCoreApplication-based main is enough. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBankTool)
#include "tst_banktool.moc"
