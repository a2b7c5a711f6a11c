/*
 * Parses the command line before any Qt application object exists and lets the action decide what
 * gets created. Help, version, bad input and removing the login item end without one; running the
 * dock builds a QApplication; the remaining actions go over the session bus under a
 * QCoreApplication. What each branch returns is the exit status of the process.
 */
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/DockClient.h"
#include "app/LoginItem.h"
#include "platform/linux/DesktopBackend.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {

// A sub-command talks to the running dock and needs no display.
int runSubCommand(int argc, char** argv, const CommandLine& command) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return DockClient(QDBusConnection::sessionBus(), out, err).run(command);
}

int runDock(int argc, char** argv) {
    if (const QString problem = DesktopBackend::choose(); !problem.isEmpty())
        std::fprintf(stderr, "tenvo-dock: %s.\n", qPrintable(problem));
    // QApplication reads QT_QPA_PLATFORM as it is constructed, and Qt's xcb plugin aborts the
    // process when it finds no display. Testing here, after the backend choice and before the
    // QApplication, gives a readable message and status 1 instead.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "tenvo-dock: no X display (DISPLAY is not set).\n"
                             "Start it from a desktop session, or give it a virtual display:\n"
                             "  xvfb-run -a -s '-screen 0 1920x1080x24' tenvo-dock\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tenvo Dock"));
    QApplication::setApplicationVersion(QStringLiteral(TENVO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("com.mervane.edgeshelf"));
    // Without this Qt would end the event loop when the last window closes, and the dock with it.
    QApplication::setQuitOnLastWindowClosed(false);
    Application tenvo;
    // Only the first instance goes on to start; the other two claims end the process before the
    // event loop runs.
    switch (tenvo.claimInstance()) {
    case Application::Claim::first:
        break;
    case Application::Claim::reopened:
        return 0;
    case Application::Claim::unanswered:
        return 1;
    }
    tenvo.start();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    const CommandLine command = CommandLine::parse(args);
    switch (command.action) {
    case CommandLine::Action::runDock:
        return runDock(argc, argv);
    case CommandLine::Action::help:
        std::fputs(qPrintable(CommandLine::usage()), stdout);
        return 0;
    case CommandLine::Action::version:
        std::printf("tenvo-dock %s\n", TENVO_VERSION);
        return 0;
    case CommandLine::Action::invalid:
        std::fprintf(stderr, "tenvo-dock: %s\n%s", qPrintable(command.error),
                     qPrintable(CommandLine::usage()));
        return CommandLine::badInput;
    case CommandLine::Action::removeLoginItem: {
        const QString path = LoginItem::standardEntryPath();
        const QString error = LoginItem::unregister(path);
        if (error.isEmpty())
            return 0;
        std::fprintf(stderr, "tenvo-dock: cannot remove the login item %s: %s\n", qPrintable(path),
                     qPrintable(error));
        return 1;
    }
    default:
        return runSubCommand(argc, argv, command);
    }
}
