#include "DockViewRig.h"

#include "model/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

DockViewRig::DockViewRig() {
    Settings(defaults).registerDefaults();
    desktop.setScreenFrames({Rect(0, 0, 1440, 900)});
    host.view = &view;
}

QString DockViewRig::file(const QString& name) const {
    const QString path = tmp.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    return path;
}

DockEntry DockViewRig::entry(const QString& path, bool pinned) {
    DockEntry e;
    e.path = path;
    e.pinned = pinned;
    return e;
}
