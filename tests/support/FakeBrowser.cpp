/*
 * Turns each call into a line of text in one ordered list. Only showSearch and closeAll change the
 * open and search flags; the toggles just record, so a test that needs an open panel sets the flag
 * itself.
 */
#include "FakeBrowser.h"

#include "platform/Desktop.h"

void FakeBrowser::closeAll() {
    calls << QStringLiteral("closeAll");
    anyOpen = false;
    search = false;
}

void FakeBrowser::toggle(const QString& folder, const Rect&) {
    calls << "toggle " + folder;
}

void FakeBrowser::togglePreview(const QString& file, const Rect&) {
    calls << "togglePreview " + file;
}

void FakeBrowser::toggleGroup(const QString& id, const Rect& from, bool rename) {
    groupFrom = from;
    calls << "toggleGroup " + id + (rename ? " rename" : "");
}

void FakeBrowser::tagsChanged(const std::optional<QString>& path) {
    // No path and an empty path both record as "tagsChanged " with the trailing space.
    calls << "tagsChanged " + path.value_or(QString());
}

void FakeBrowser::showSearch(const QString& query, const std::vector<SearchItem>& items, int total,
                             const Rect& from) {
    // Query "pdf" with a total of 12 records "showSearch pdf 12".
    calls << "showSearch " + query + " " + QString::number(total);
    anyOpen = true;
    search = true;
    shownItems = items;
    shownFrom = from;
}

void FakeBrowser::pointerPressed(const PointerEvent& press) {
    calls << QStringLiteral("pointerPressed %1 %2").arg(press.point.x).arg(press.point.y);
}
