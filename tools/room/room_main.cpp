// orlivane-room CONNINFO: the proctor's live view of a room on the room server.
#include "platform/Fonts.h"
#include "room/RoomWindow.h"
#include "server/ConnInfo.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orlivane"));
    // mid(1) drops the program name.
    const QStringList args = QApplication::arguments().mid(1);
    // Help is checked before the argument count, so --help wins even with other arguments present.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(
            "用法: orlivane-room [CONNINFO]\n"
            "  考场监考窗口：每个考生一块，按状态着色（已登录、答题中、已交卷、失去联系），\n"
            "  每 2 秒刷新；“导出成绩”写出与 results collect 相同的汇总表。\n"
            "  CONNINFO 为监考角色 orlivane_proctor 的 libpq 连接串，也可用环境变量\n"
            "  ORLIVANE_SERVER；密码放在 PGPASSFILE 中。\n",
            stdout);
        return 0;
    }
    // Exit status 2 marks a usage problem here and in both checks below.
    if (args.size() > 1) {
        std::fputs("orlivane-room 只接受一个连接串。请用 --help 查看用法。\n", stderr);
        return 2;
    }
    // args.value(0) is empty when no argument was given, which leaves the choice to fromSetting
    // and the environment.
    const QString connInfo =
        server::ConnInfo::fromSetting(args.value(0), QProcessEnvironment::systemEnvironment());
    if (connInfo.isEmpty()) {
        std::fputs("orlivane-room 需要考场服务器的连接串（参数或环境变量 ORLIVANE_SERVER）。\n",
                   stderr);
        return 2;
    }
    if (auto checked = server::ConnInfo::check(connInfo); !checked) {
        // The check's message is printed on stderr in the local encoding.
        std::fputs((checked.error().message + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        return 2;
    }
    platform::setUpChineseInterface(app);
    // The registration lets the room vector travel over the queued roomRead connection from the
    // poller's thread to the window.
    qRegisterMetaType<QVector<server::RoomEntry>>();
    RoomWindow window(connInfo);
    window.resize(1280, 720);
    window.show();
    return QApplication::exec();
}
