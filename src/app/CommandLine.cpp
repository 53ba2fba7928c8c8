#include "CommandLine.h"

#include <QCoreApplication>
#include <QDir>

CommandLine CommandLine::parse(const QStringList& arguments, const QString& executableDir,
                               const QProcessEnvironment& env)
{
    CommandLine cl;
    cl.settings.programDir = executableDir;
    cl.settings.resultsDir = env.value(QStringLiteral("ORLIVANE_RESULTS_DIR"));
    if (cl.settings.resultsDir.isEmpty())
        cl.settings.resultsDir = store::Settings::defaultResultsDir();
    if (env.contains(QStringLiteral("ORLIVANE_DB_PASSWORD")))
        cl.settings.dbPassword = env.value(QStringLiteral("ORLIVANE_DB_PASSWORD"));

    auto fail = [&cl](const QString& message) {
        cl.action = Action::Error;
        cl.error = message;
        return cl;
    };
    // A scale is a number from 1 (the design size) to 10.
    auto readScale = [&cl](const QString& text) {
        bool ok = false;
        const double scale = text.trimmed().toDouble(&ok);
        if (!ok || !(scale >= 1.0 && scale <= 10.0))
            return false;
        cl.settings.scale = scale;
        return true;
    };
    const QString scaleFromEnvironment = env.value(QStringLiteral("ORLIVANE_SCALE"));
    if (!scaleFromEnvironment.trimmed().isEmpty() && !readScale(scaleFromEnvironment))
        return fail(QStringLiteral("环境变量 ORLIVANE_SCALE 的值“%1”不是 1 到 10 之间的数。")
                        .arg(scaleFromEnvironment));
    for (int i = 1; i < arguments.size(); ++i) {
        QString arg = arguments[i];
        QString value;
        bool hasValue = false;
        const int eq = arg.indexOf(QLatin1Char('='));
        if (arg.startsWith(QStringLiteral("--")) && eq > 0) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
            hasValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= arguments.size())
                return false;
            value = arguments[++i];
            return true;
        };
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            cl.action = Action::Help;
        } else if (arg == QLatin1String("--version")) {
            if (cl.action != Action::Help)
                cl.action = Action::Version;
        } else if (arg == QLatin1String("--admin")) {
            cl.settings.adminFirst = true;
        } else if (arg == QLatin1String("--keys-from-stdin")) {
            cl.keysFromStdin = true;
        } else if (arg == QLatin1String("--dir")) {
            if (!takeValue() || value.isEmpty())
                return fail(QStringLiteral("选项 --dir 需要一个文件夹。"));
            cl.settings.programDir = QDir(value).absolutePath();
        } else if (arg == QLatin1String("--results-dir")) {
            if (!takeValue() || value.isEmpty())
                return fail(QStringLiteral("选项 --results-dir 需要一个文件夹。"));
            cl.settings.resultsDir = QDir(value).absolutePath();
        } else if (arg == QLatin1String("--scale")) {
            if (!takeValue() || !readScale(value))
                return fail(QStringLiteral("选项 --scale 需要 1 到 10 之间的数（1 为原始大小）。"));
        } else {
            return fail(QStringLiteral("未知的选项：%1").arg(arguments[i]));
        }
    }
    return cl;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "用法: orlivane [选项]\n"
        "Orlivane 理论题训练及模拟考试程序。\n"
        "\n"
        "选项:\n"
        "  --dir DIR           程序文件夹（存放题库 vexa.mdb），默认为程序所在文件夹\n"
        "  --results-dir DIR   考试结果文件夹（也可用环境变量 ORLIVANE_RESULTS_DIR）\n"
        "  --admin             先打开管理员登录窗口\n"
        "  --scale F           全屏窗口（答题、答题卡、考试窗口）的放大倍数，1 为原始大小；\n"
        "                      默认按屏幕大小放大（也可用环境变量 ORLIVANE_SCALE）\n"
        "  --keys-from-stdin   从标准输入读取按键（自动运行用；每行一条：type 文字、key 按键、\n"
        "                      wait 毫秒）\n"
        "  --help              显示本帮助并退出\n"
        "  --version           显示版本并退出\n"
        "\n"
        "环境变量:\n"
        "  ORLIVANE_DB_PASSWORD  题库和考试结果文件的数据库密码\n"
        "  ORLIVANE_RESULTS_DIR  考试结果文件夹\n"
        "  ORLIVANE_SCALE        全屏窗口的放大倍数\n");
}

QString CommandLine::version()
{
    return QStringLiteral("orlivane 0.1.0");
}
