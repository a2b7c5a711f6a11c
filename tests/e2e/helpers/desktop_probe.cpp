// Runs the X11 desktop on its own and reports what it sees, one JSON object per line, so
// the end-to-end tests can check it against what xdotool did:
//   {"event": "ready" | "moved" | "leftDown" | "rightDown" | "leftDragged" | "screens" |
//    "activated" | "volumes" | "state", "pointer": [x, y], "held": bool, "dragCount": n,
//    "dragHasFiles": bool, "pid": n, "panelKey": bool,
//    "screens": [{"id", "frame", "visibleFrame"}]}
// A pointer event reports the point and button it carries ("leftDragged" is a move with the
// left button held); the other reports ask the desktop.
// A line "state" on standard input asks for a "state" report, "key" makes the dock panel
// the key window first. With --panel X,Y,W,H the dock panel shows at that global frame.

#include "dock/DockPanel.h"
#include "platform/linux/X11Desktop.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

QJsonArray rect(const Rect& r) {
    return {r.minX(), r.minY(), r.width(), r.height()};
}

void report(const X11Desktop& desktop, const DockPanel& panel, const QString& event,
            const std::optional<PointerEvent>& pointer = std::nullopt) {
    QJsonArray screens;
    for (const ScreenInfo& s : desktop.screens())
        screens.append(QJsonObject{
            {"id", s.id}, {"frame", rect(s.frame)}, {"visibleFrame", rect(s.visibleFrame)}});
    const Point p = pointer ? pointer->point : desktop.pointerLocation();
    const QJsonObject line{{"event", event},
                           {"pointer", QJsonArray{p.x, p.y}},
                           {"held", pointer ? pointer->leftHeld : desktop.leftButtonHeld()},
                           {"dragCount", qint64(desktop.dragChangeCount())},
                           {"dragHasFiles", desktop.dragHasFiles()},
                           {"pid", desktop.frontmostPid()},
                           {"connected", desktop.isConnected()},
                           {"panelKey", panel.isKeyWindow()},
                           {"screens", screens}};
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    X11Desktop desktop;
    DockPanel panel(desktop);
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--panel"));
        at > 0 && at + 1 < args.size()) {
        const QStringList f = args.at(at + 1).split(QLatin1Char(','));
        if (f.size() == 4) {
            panel.setFrame(
                Rect(f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble()));
            panel.orderFrontRegardless();
        }
    }
    desktop.onPointer = [&](const PointerEvent& e) {
        const char* name = e.kind == PointerEvent::Kind::leftDown    ? "leftDown"
                           : e.kind == PointerEvent::Kind::rightDown ? "rightDown"
                           : e.leftHeld                              ? "leftDragged"
                                                                     : "moved";
        report(desktop, panel, QString::fromLatin1(name), e);
    };
    desktop.onScreensChanged = [&] { report(desktop, panel, QStringLiteral("screens")); };
    desktop.onAppActivated = [&] { report(desktop, panel, QStringLiteral("activated")); };
    desktop.onVolumesChanged = [&] { report(desktop, panel, QStringLiteral("volumes")); };

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        if (QByteArray(buffer, n).contains("key"))
            panel.makeKeyWindow();
        report(desktop, panel, QStringLiteral("state"));
    });
    report(desktop, panel, QStringLiteral("ready"));
    return app.exec();
}
