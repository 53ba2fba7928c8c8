/*
 * Starts the program by reading the command line twice. The first pass parses the raw argv with no
 * program folder and settles help, version, a refused command line and an unusable server setting
 * before any Qt application exists. The second pass runs once Application is built and uses Qt's
 * arguments and the executable's folder. The shared state, dialogs, clock, single-instance lock
 * and window registry are then joined in one Context that every registered window receives.
 * Windows from five areas are registered, the first window is shown, and the event loop runs until
 * the registry's programEnded signal exits it.
 */
#include "admin/AdminWindows.h"
#include "answering/AnsweringWindows.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/RoomServerLink.h"
#include "candidate/CandidateWindows.h"
#include "exam/ExamWindows.h"
#include "forms/Context.h"
#include "forms/WindowNames.h"
#include "forms/WindowRegistry.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/KeyboardFeed.h"
#include "platform/SingleInstance.h"
#include "settings/SettingsWindows.h"
#include "store/SharedState.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    {
        // Help, version and a faulty command line are answered before any window system is
        // needed.
        QStringList rawArguments;
        for (int i = 0; i < argc; ++i)
            rawArguments << QString::fromLocal8Bit(argv[i]);
        const CommandLine early = CommandLine::parse(rawArguments, QString(), environment);
        switch (early.action) {
        case CommandLine::Action::Help:
            std::fputs(CommandLine::usage().toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs((CommandLine::version() + '\n').toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLine::Action::Error:
            std::fputs((early.error + QStringLiteral("\n请用 --help 查看用法。\n"))
                           .toLocal8Bit()
                           .constData(),
                       stderr);
            // Exit code 2 marks a refused start: the same code ends the run for a bad server
            // setting and for keyboard input that cannot be read from stdin.
            return 2;
        case CommandLine::Action::Run:
            break;
        }
        // checkSetting gives an empty string for a usable server setting and the message to print
        // otherwise, so a bad setting ends the run before any window appears.
        if (const QString bad = RoomServerLink::checkSetting(early.settings.server);
            !bad.isEmpty()) {
            std::fputs((bad + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
            return 2;
        }
    }

    Application app(argc, argv);
    // The program folder is where the executable really is, however it was started (through
    // PATH, a symbolic link or a desktop entry, from any working folder); the arguments come
    // from the system as Unicode, so folder names in any script survive.
    const CommandLine cl = CommandLine::parse(QCoreApplication::arguments(),
                                              QCoreApplication::applicationDirPath(), environment);
    // Only the second parse's settings are kept below; the early parse only decided whether to run
    // at all.
    QApplication::setApplicationName(QStringLiteral("Orlivane"));
    // Windows are hidden and unloaded as the candidate moves between them, so closing the last
    // visible one must not end the run; the run ends through programEnded instead.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::setUpChineseInterface(app);

    store::SharedState state;
    state.settings = cl.settings;
    RoomServerLink roomServer(state);
    platform::QtDialogs dialogs;
    app.setDialogs(&dialogs);
    platform::SystemClock clock;
    // An empty lockPath in the settings falls back to the platform's default lock path.
    platform::SingleInstance instance(state.settings.lockPath.isEmpty()
                                          ? platform::SingleInstance::defaultLockPath()
                                          : state.settings.lockPath);
    WindowRegistry windows;
    Context context{state, dialogs, clock, windows, instance};
    // The registry gets its context before any window is registered or shown, since every factory
    // builds its form from it.
    windows.setContext(&context);
    registerCandidateWindows(windows);
    registerExamWindows(windows);
    registerAnsweringWindows(windows);
    registerSettingsWindows(windows);
    registerAdminWindows(windows);
    QObject::connect(&windows, &WindowRegistry::programEnded, &app,
                     [](int code) { QCoreApplication::exit(code); });

    platform::KeyboardFeed keys;
    if (cl.keysFromStdin && !keys.start()) {
        std::fputs("选项 --keys-from-stdin：本系统上不能读取标准输入。\n", stderr);
        return 2;
    }

    // The administration is reached only by starting the program for it.
    windows.show(state.settings.adminFirst ? WindowNames::kAccess : WindowNames::kStart);
    roomServer.noteOnStartWindow(windows);
    // A window can end the program during this first show, before the event loop runs, when
    // QCoreApplication::exit has nothing to stop; the registry's recorded code is returned
    // directly then.
    if (windows.hasEnded())
        return windows.exitCode();
    return QApplication::exec();
}
