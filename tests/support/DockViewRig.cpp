/*
 * Connects a real view to its fake host and makes the files and entries that tests feed it.
 */
#include "DockViewRig.h"

#include "model/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

DockViewRig::DockViewRig() {
    Settings(defaults).registerDefaults();
    desktop.setScreenFrames({Rect(0, 0, 1440, 900)});
    // The host is constructed before the view, which needs it, so it can learn of the view only
    // here.
    host.view = &view;
}

QString DockViewRig::file(const QString& name) const {
    const QString path = tmp.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // Opening for writing also empties a file that already has this name.
    f.open(QIODevice::WriteOnly);
    return path;
}

QStringList DockViewRig::emptyFiles(int count) const {
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << file(QStringLiteral("f%1").arg(i));
    return paths;
}

DockEntry DockViewRig::entry(const QString& path, bool pinned) {
    DockEntry e;
    e.path = path;
    e.pinned = pinned;
    return e;
}

std::vector<DockEntry> DockViewRig::kept(const QStringList& paths) {
    // Appends, so paths from earlier calls stay kept.
    host.folders.append(paths);
    std::vector<DockEntry> entries;
    for (const QString& p : paths)
        entries.push_back(entry(p));
    return entries;
}
