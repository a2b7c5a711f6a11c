/*
 * Keeps the flags that the getters report in step with the last request. `hide` leaves the paths
 * in place and logs only when something was visible.
 */
#include "FakePreview.h"

void FakePreview::show(const QString& path, Point at) {
    shownAt = at;
    calls << "show " + path;
    visible = true;
    grid = false;
    shown = path;
    shownMany.clear();
}

void FakePreview::showMany(const QStringList& paths, Point at) {
    shownAt = at;
    calls << "showMany " + paths.join(u',');
    visible = true;
    grid = true;
    shownMany = paths;
}

void FakePreview::hide() {
    if (visible)
        calls << QStringLiteral("hide");
    visible = false;
    grid = false;
}
