/*
 * Checks CommandLine::parse, which takes an argument list beginning with the program name, a
 * program folder and a process environment, and returns an action, an error text and settings.
 * Each data-driven slot builds rows of arguments and environment values, then compares the action.
 * Only rows whose action is Run go on to compare settings fields, and Error rows check the error
 * text instead. The remaining slots cover how help, version and errors rank against each other,
 * repeated folder options, the version string set at build time and the defaults when the
 * environment is empty.
 */
#include "app/CommandLine.h"
#include "orlivane/Version.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    // Rows that stop before the settings are checked leave both folder columns empty.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<QString>("resultsDir");
        QTest::addColumn<bool>("admin");
        // Actions are held as ints so a plain column can carry them; commandLine casts cl.action
        // the same way before comparing.
        const int run = int(CommandLine::Action::Run);
        const int error = int(CommandLine::Action::Error);
        // With no options, programDir is the folder handed to parse and resultsDir comes from
        // ORLIVANE_RESULTS_DIR in the environment that commandLine builds.
        QTest::newRow("defaults") << QStringList() << run << "/opt/exe"
                                  << "/env/results" << false;
        // The separate form "--dir /a" and the joined form "--results-dir=/b" are both accepted,
        // and each replaces its default.
        QTest::newRow("dir and results")
            << QStringList{"--dir", "/a", "--results-dir=/b"} << run << "/a"
            << "/b" << false;
        QTest::newRow("admin") << QStringList{"--admin"} << run << "/opt/exe"
                               << "/env/results" << true;
        QTest::newRow("help") << QStringList{"--help"} << int(CommandLine::Action::Help) << ""
                              << "" << false;
        QTest::newRow("version") << QStringList{"--version"} << int(CommandLine::Action::Version)
                                 << ""
                                 << "" << false;
        QTest::newRow("unknown") << QStringList{"--bogus"} << error << ""
                                 << "" << false;
        // An option that needs a value but ends the line is an Error, not a Run with an empty
        // folder.
        QTest::newRow("dir without value") << QStringList{"--dir"} << error << ""
                                           << "" << false;
        // A bare word that is not an option is refused as well.
        QTest::newRow("stray argument") << QStringList{"x"} << error << ""
                                        << "" << false;
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, programDir);
        QFETCH(QString, resultsDir);
        QFETCH(bool, admin);
        // The environment starts empty rather than from the system, so only the two variables
        // inserted below can affect the result.
        QProcessEnvironment env;
        env.insert("ORLIVANE_RESULTS_DIR", "/env/results");
        env.insert("ORLIVANE_DB_PASSWORD", "pw");
        // The first element stands for the program name, so parse only reads options after it;
        // "/opt/exe" is the program folder used when --dir is absent.
        const CommandLine cl = CommandLine::parse(QStringList{"orlivane"} + args, "/opt/exe", env);
        QCOMPARE(int(cl.action), action);
        // Error rows carry empty expected folders, so the check ends at a non-empty message.
        if (cl.action == CommandLine::Action::Error) {
            QVERIFY(!cl.error.isEmpty());
            return;
        }
        // Help and Version rows have no settings to compare, so only Run rows continue.
        if (cl.action != CommandLine::Action::Run)
            return;
        QCOMPARE(cl.settings.programDir, programDir);
        QCOMPARE(cl.settings.resultsDir, resultsDir);
        QCOMPARE(cl.settings.adminFirst, admin);
        // Every Run row expects the password taken from ORLIVANE_DB_PASSWORD.
        QCOMPARE(cl.settings.dbPassword, QString("pw"));
    }

    // --scale F and ORLIVANE_SCALE: a number from 1 to 10; the option wins; 0 means fit.
    void scaleSetting_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<double>("scale"); // -1: refused
        // With neither the option nor the variable the scale stays 0, which the comment above
        // reads as fit.
        QTest::newRow("fit by default") << QStringList() << "" << 0.0;
        QTest::newRow("option") << QStringList{"--scale", "1.5"} << "" << 1.5;
        QTest::newRow("option with =") << QStringList{"--scale=2"} << "" << 2.0;
        // 1 lies within the range and is kept as 1, the original size.
        QTest::newRow("1 turns it off") << QStringList{"--scale", "1"} << "" << 1.0;
        QTest::newRow("environment") << QStringList() << "1.25" << 1.25;
        // Option 3 against environment 2 gives 3: the command line overrides the environment.
        QTest::newRow("option wins") << QStringList{"--scale", "3"} << "2" << 3.0;
        // 0.5 is below the lower bound of 1 and is refused, even though 0 is what the default
        // means by fit.
        QTest::newRow("below 1") << QStringList{"--scale", "0.5"} << "" << -1.0;
        QTest::newRow("not a number") << QStringList{"--scale", "groß"} << "" << -1.0;
        QTest::newRow("missing value") << QStringList{"--scale"} << "" << -1.0;
        QTest::newRow("too large") << QStringList{"--scale", "11"} << "" << -1.0;
        // A bad value in the environment is refused just like a bad option value.
        QTest::newRow("bad environment") << QStringList() << "zwei" << -1.0;
    }
    void scaleSetting()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, environment);
        QFETCH(double, scale);
        QProcessEnvironment env;
        // An empty column means the variable is left unset, not set to an empty string.
        if (!environment.isEmpty())
            env.insert("ORLIVANE_SCALE", environment);
        const CommandLine cl = CommandLine::parse(QStringList{"orlivane"} + args, "/opt/exe", env);
        if (scale < 0) {
            QCOMPARE(int(cl.action), int(CommandLine::Action::Error));
            // Every refused scale, whatever the cause, names the allowed range in its error text.
            QVERIFY(cl.error.contains("1 到 10"));
            return;
        }
        QCOMPARE(int(cl.action), int(CommandLine::Action::Run));
        // QCOMPARE on doubles uses Qt's fuzzy comparison, so values parsed from text such as 1.25
        // match the expected number.
        QCOMPARE(cl.settings.scale, scale);
    }

    // --server CONNINFO and ORLIVANE_SERVER: the option wins; neither means no server.
    void serverSetting_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("server");
        // Neither the option nor the variable leaves server empty, which the comment above reads
        // as no server.
        QTest::newRow("none") << QStringList{} << ""
                              << "";
        // The connection string is a single argument that contains a space, and it is passed on
        // without being split.
        QTest::newRow("option") << QStringList{"--server", "host=a dbname=b"} << ""
                                << "host=a dbname=b";
        QTest::newRow("environment") << QStringList{} << "service=room"
                                     << "service=room";
        QTest::newRow("option wins") << QStringList{"--server", "host=a"} << "service=room"
                                     << "host=a";
    }
    void serverSetting()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, environment);
        QFETCH(QString, server);
        QProcessEnvironment env;
        if (!environment.isEmpty())
            env.insert("ORLIVANE_SERVER", environment);
        const CommandLine cl = CommandLine::parse(QStringList{"orlivane"} + args, "/opt/exe", env);
        // Every row here runs; no server value is refused in these cases.
        QCOMPARE(int(cl.action), int(CommandLine::Action::Run));
        QCOMPARE(cl.settings.server, server);
    }

    // Each refused command line says what is wrong with the argument as it was typed.
    void refusalTexts_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        // Two shared messages: one for a folder option without a usable value, one for the scale
        // range.
        const QString folder = QStringLiteral("选项 --dir 需要一个文件夹。");
        const QString scale =
            QStringLiteral("选项 --scale 需要 1 到 10 之间的数（1 为原始大小）。");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "未知的选项：--bogus";
        // The text after = stays in the message, so the user sees the argument exactly as it was
        // typed.
        QTest::newRow("unknown option with value")
            << QStringList{"--admin", "--bogus=1"} << "未知的选项：--bogus=1";
        QTest::newRow("unknown short option") << QStringList{"-x"} << "未知的选项：-x";
        // Short letters are not split: "-hx" is refused whole even though -h alone means help.
        QTest::newRow("group of short options") << QStringList{"-hx"} << "未知的选项：-hx";
        // --admin is a switch, so giving it a value makes the whole argument unknown.
        QTest::newRow("value for a switch") << QStringList{"--admin=1"} << "未知的选项：--admin=1";
        QTest::newRow("stray argument") << QStringList{"--admin", "x"} << "未知的选项：x";
        QTest::newRow("dir at the end") << QStringList{"--admin", "--dir"} << folder;
        // An empty value counts the same as a missing one, in both the joined and the separate
        // form.
        QTest::newRow("empty dir") << QStringList{"--dir="} << folder;
        QTest::newRow("empty dir, separate") << QStringList{"--dir", ""} << folder;
        QTest::newRow("results-dir at the end")
            << QStringList{"--results-dir"} << "选项 --results-dir 需要一个文件夹。";
        QTest::newRow("scale at the end") << QStringList{"--scale"} << scale;
        QTest::newRow("scale out of range") << QStringList{"--scale", "10.5"} << scale;
        // Each --scale value is checked, not only the last: the valid 2 does not excuse the later
        // 0.
        QTest::newRow("second scale out of range")
            << QStringList{"--scale", "2", "--scale=0"} << scale;
        // An error anywhere on the line beats --help, even when --help comes first.
        QTest::newRow("error wins over help")
            << QStringList{"--help", "--bogus"} << "未知的选项：--bogus";
    }
    void refusalTexts()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        const CommandLine cl =
            CommandLine::parse(QStringList{"orlivane"} + args, "/opt/exe", QProcessEnvironment());
        QCOMPARE(int(cl.action), int(CommandLine::Action::Error));
        QCOMPARE(cl.error, error);
    }

    // Help beats version in either order, and the short -h counts the same as --help.
    void helpWinsOverVersion()
    {
        for (const QStringList& args :
             {QStringList{"--version", "--help"}, QStringList{"-h", "--version"}}) {
            const CommandLine cl = CommandLine::parse(QStringList{"orlivane"} + args, "/opt/exe",
                                                      QProcessEnvironment());
            QCOMPARE(int(cl.action), int(CommandLine::Action::Help));
        }
    }

    // A folder option given twice takes the last; a value may start with a minus sign.
    void lastFolderWins()
    {
        // "-r" after --results-dir is taken as that option's value, not as an option of its own;
        // --keys-from-stdin is a plain switch.
        const CommandLine cl = CommandLine::parse(
            {"orlivane", "--dir", "/a", "--dir=/b", "--results-dir", "-r", "--keys-from-stdin"},
            "/opt/exe", QProcessEnvironment());
        QCOMPARE(int(cl.action), int(CommandLine::Action::Run));
        // Of "--dir /a" and "--dir=/b", the later one is kept.
        QCOMPARE(cl.settings.programDir, QString("/b"));
        // A relative results folder is made absolute against the current working folder, so the
        // expected value is computed the same way through QDir.
        QCOMPARE(cl.settings.resultsDir, QDir("-r").absolutePath());
        QVERIFY(cl.keysFromStdin);
    }

    // The version is the one the build gives the project.
    void versionFromTheBuild()
    {
        // The version text is the program name, a space and the ORLIVANE_VERSION macro from
        // Version.h.
        QCOMPARE(CommandLine::version(), QStringLiteral("orlivane " ORLIVANE_VERSION));
        // The macro must be three dot-separated numbers, for example 1.2.3.
        QVERIFY(QString(ORLIVANE_VERSION).contains(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")));
    }

    void defaultPasswordWithoutEnvironment()
    {
        // With an empty environment the password falls back to a built-in default, and the results
        // folder falls back to one whose name ends in "考试结果".
        const CommandLine cl = CommandLine::parse({"orlivane"}, "/opt/exe", QProcessEnvironment());
        QCOMPARE(cl.settings.dbPassword, QString("718264"));
        QVERIFY(cl.settings.resultsDir.endsWith("考试结果"));
    }
};

// QTEST_MAIN creates an application object before any slot runs.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
