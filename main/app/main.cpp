#include "app/Application.h"
#include "app/LoginItem.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--remove-login-item") == 0) {
            const QString entry = LoginItem::standardEntryPath();
            if (const QString error = LoginItem::unregister(entry); !error.isEmpty()) {
                std::fprintf(stderr, "tenvo-dock: cannot remove the login item %s: %s\n",
                             qPrintable(entry), qPrintable(error));
                return 1;
            }
            return 0;
        }
    // The dock watches the pointer and windows through X11; under Wayland it runs on
    // XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "tenvo-dock: no X display (DISPLAY is not set).\n"
                             "Start it from a desktop session, or give it a virtual display:\n"
                             "  xvfb-run -a -s '-screen 0 1920x1080x24' tenvo-dock\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tenvo Dock"));
    QApplication::setApplicationVersion(QStringLiteral(TENVO_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    Application tenvo;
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
