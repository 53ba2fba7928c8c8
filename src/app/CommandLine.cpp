/*
 * Turns the arguments and environment into a CommandLine. Environment values are read first as
 * defaults. A QCommandLineParser built from one option table then overrides them, and the same
 * table supplies the usage text and each option's refusal message. Any refused value returns at
 * once with Action::Error and its message, and later options are not looked at. Otherwise --help
 * wins over --version, and the settings are filled in either way.
 */
#include "app/CommandLine.h"

#include "base/ArgumentRefusal.h"
#include "orlivane/Version.h"

#include <QCommandLineParser>
#include <QDir>

namespace {

// One option of the program: its names (the last one is shown in the usage), the name of its
// value (none for a switch), the lines of its description in the usage, and the message when its
// value is missing or refused.
struct OptionSpec
{
    QStringList names;
    QString valueName;
    QStringList description;
    QString badValue;
};

const QString kDir = QStringLiteral("dir");
const QString kResultsDir = QStringLiteral("results-dir");
const QString kAdmin = QStringLiteral("admin");
const QString kScale = QStringLiteral("scale");
const QString kServer = QStringLiteral("server");
const QString kKeysFromStdin = QStringLiteral("keys-from-stdin");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

const QList<OptionSpec>& optionSpecs()
{
    // Built once on first use; its order is the order of the options in the usage.
    static const QList<OptionSpec> specs{
        {{kDir},
         QStringLiteral("DIR"),
         {QStringLiteral("程序文件夹（存放题库 vexa.mdb），默认为程序所在文件夹")},
         QStringLiteral("选项 --dir 需要一个文件夹。")},
        {{kResultsDir},
         QStringLiteral("DIR"),
         {QStringLiteral("考试结果文件夹（也可用环境变量 ORLIVANE_RESULTS_DIR）")},
         QStringLiteral("选项 --results-dir 需要一个文件夹。")},
        {{kAdmin}, {}, {QStringLiteral("先打开管理员登录窗口")}, {}},
        {{kScale},
         QStringLiteral("F"),
         {QStringLiteral("全屏窗口（答题、答题卡、考试窗口）的放大倍数，1 为原始大小；"),
          QStringLiteral("默认按屏幕大小放大（也可用环境变量 ORLIVANE_SCALE）")},
         QStringLiteral("选项 --scale 需要 1 到 10 之间的数（1 为原始大小）。")},
        {{kServer},
         QStringLiteral("CONNINFO"),
         {QStringLiteral(
              "考场服务器（PostgreSQL）的 libpq 连接串，成绩和进度发送到它，题库从它更新"),
          QStringLiteral("（也可用环境变量 ORLIVANE_SERVER；密码放在 PGPASSFILE 中）")},
         QStringLiteral("选项 --server 需要一个连接串。")},
        {{kKeysFromStdin},
         {},
         {QStringLiteral("从标准输入读取按键（自动运行用；每行一条：type 文字、key 按键、"),
          QStringLiteral("wait 毫秒）")},
         {}},
        {{QStringLiteral("h"), kHelp}, {}, {QStringLiteral("显示本帮助并退出")}, {}},
        {{kVersion}, {}, {QStringLiteral("显示版本并退出")}, {}},
    };
    return specs;
}

// The option of a name without its dashes.
const OptionSpec& spec(const QString& name)
{
    for (const OptionSpec& s : optionSpecs())
        if (s.names.contains(name))
            return s;
    // Reached only for a name that is not in the table; a build without assertions then falls back
    // to the first entry, so a reference is still returned.
    Q_ASSERT_X(false, "spec", "an option of the program");
    return optionSpecs().first();
}

// A scale is a number from 1 (the design size) to 10.
bool readScale(const QString& text, double* scale)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The range test is written negated so that NaN, for which every comparison is false, is
    // refused too: "1" and "1e1" pass, "0.5", "11" and "nan" do not.
    if (!ok || !(value >= 1.0 && value <= 10.0))
        return false;
    *scale = value;
    return true;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments, const QString& executableDir,
                               const QProcessEnvironment& env)
{
    CommandLine cl;
    cl.settings.programDir = executableDir;
    // Environment values come first; the matching options below replace them.
    cl.settings.resultsDir = env.value(QStringLiteral("ORLIVANE_RESULTS_DIR"));
    if (cl.settings.resultsDir.isEmpty())
        cl.settings.resultsDir = store::Settings::defaultResultsDir();
    // contains() rather than an empty value, so a variable set to nothing still sets an empty
    // password; an unset one keeps the Settings default.
    if (env.contains(QStringLiteral("ORLIVANE_DB_PASSWORD")))
        cl.settings.dbPassword = env.value(QStringLiteral("ORLIVANE_DB_PASSWORD"));

    // Returns a copy of cl with the error set, so each refusal ends parse() as one return
    // statement.
    auto fail = [&cl](const QString& message) {
        cl.action = Action::Error;
        cl.error = message;
        return cl;
    };
    const QString scaleFromEnvironment = env.value(QStringLiteral("ORLIVANE_SCALE"));
    // A blank or space-only variable is ignored. A bad one fails even when --scale is also given,
    // since it is checked before the arguments.
    if (!scaleFromEnvironment.trimmed().isEmpty() &&
        !readScale(scaleFromEnvironment, &cl.settings.scale))
        return fail(QStringLiteral("环境变量 ORLIVANE_SCALE 的值“%1”不是 1 到 10 之间的数。")
                        .arg(scaleFromEnvironment));

    QList<QCommandLineOption> options;
    for (const OptionSpec& s : optionSpecs())
        options << QCommandLineOption(s.names, s.description.join(QString()), s.valueName);
    QCommandLineParser parser;
    parser.addOptions(options);
    if (!parser.parse(arguments)) {
        // A missing value gets that option's own message; every other refusal is reported as an
        // unknown option with the argument that caused it.
        const base::ArgumentRefusal refusal = base::argumentRefusal(parser, options, arguments);
        if (refusal.kind == base::ArgumentRefusal::Kind::MissingValue)
            return fail(spec(refusal.optionName).badValue);
        return fail(QStringLiteral("未知的选项：%1").arg(refusal.argument));
    }
    // The program takes no other arguments ("--" ends the options, as with any program).
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("未知的选项：%1").arg(parser.positionalArguments().first()));

    // A folder option given twice takes the last; each value is checked.
    for (const QString& name : {kDir, kResultsDir}) {
        const QStringList values = parser.values(name);
        // An empty value such as --dir= is refused rather than taken as the current folder.
        if (values.contains(QString()))
            return fail(spec(name).badValue);
        // A relative folder is made absolute against the current working folder.
        if (!values.isEmpty())
            (name == kDir ? cl.settings.programDir : cl.settings.resultsDir) =
                QDir(values.last()).absolutePath();
    }
    // Every --scale given is checked, and the last one is kept: "--scale 2 --scale 20" fails on
    // the second.
    for (const QString& value : parser.values(kScale))
        if (!readScale(value, &cl.settings.scale))
            return fail(spec(kScale).badValue);
    // A --server option beats ORLIVANE_SERVER; only the option's value is refused when blank,
    // while a blank variable just means no server.
    cl.settings.server = parser.isSet(kServer) ? parser.values(kServer).last()
                                               : env.value(QStringLiteral("ORLIVANE_SERVER"));
    if (parser.isSet(kServer) && cl.settings.server.trimmed().isEmpty())
        return fail(spec(kServer).badValue);
    cl.settings.adminFirst = parser.isSet(kAdmin);
    cl.keysFromStdin = parser.isSet(kKeysFromStdin);
    // With both --help and --version, help is shown.
    if (parser.isSet(kHelp))
        cl.action = Action::Help;
    else if (parser.isSet(kVersion))
        cl.action = Action::Version;
    return cl;
}

QString CommandLine::usage()
{
    // The option column is as wide as the longest option with its value.
    constexpr int kColumn = 22;
    QString options;
    for (const OptionSpec& s : optionSpecs()) {
        // The last name is shown, so the entry with -h and --help prints as "--help".
        QString left = QStringLiteral("  --") + s.names.last();
        if (!s.valueName.isEmpty())
            left += QLatin1Char(' ') + s.valueName;
        for (const QString& line : s.description) {
            // leftJustified() pads to 22 without cutting: "  --results-dir DIR" (19 characters)
            // gets three spaces. A continuation line has an empty left part, padded to the same
            // column.
            options += left.leftJustified(kColumn) + line + QLatin1Char('\n');
            left.clear();
        }
    }
    return QStringLiteral("用法: orlivane [选项]\n"
                          "Orlivane 理论题训练及模拟考试程序。\n"
                          "\n"
                          "选项:\n") +
           options +
           QStringLiteral("\n"
                          "环境变量:\n"
                          "  ORLIVANE_DB_PASSWORD  题库和考试结果文件的数据库密码\n"
                          "  ORLIVANE_RESULTS_DIR  考试结果文件夹\n"
                          "  ORLIVANE_SCALE        全屏窗口的放大倍数\n"
                          "  ORLIVANE_SERVER       考场服务器的连接串\n");
}

QString CommandLine::version()
{
    // The version macro is joined to the literal at compile time.
    return QStringLiteral("orlivane " ORLIVANE_VERSION);
}
