#pragma once

#include "ports/BrowserPort.h"

// A browser that keeps the state the dock asks of it and records what it was told, as
// "what argument".
class FakeBrowser : public BrowserPort {
public:
    bool anyOpen = false;
    bool search = false;
    QStringList calls;
    std::vector<SearchItem> shownItems;
    Rect shownFrom;
    // Where the last group panel was opened from.
    Rect groupFrom;

    bool isAnyOpen() const override { return anyOpen; }
    bool isSearch() const override { return search; }
    void closeAll() override;
    void focusList() override { calls << QStringLiteral("focusList"); }
    void openFirst() override { calls << QStringLiteral("openFirst"); }
    void toggle(const QString& folder, const Rect& from) override;
    void togglePreview(const QString& file, const Rect& from) override;
    void toggleGroup(const QString& id, const Rect& from, bool rename) override;
    void groupAddItems() override { calls << QStringLiteral("groupAddItems"); }
    void tagsChanged(const std::optional<QString>& path) override;
    // Also keeps the last results shown.
    void showSearch(const QString& query, const std::vector<SearchItem>& items, int total,
                    const Rect& from) override;
    void pointerPressed(const PointerEvent& press) override;
};
