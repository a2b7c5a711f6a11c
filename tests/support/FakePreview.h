/*
 * Stands in for the preview window with plain fields behind the getters, so a test can read them
 * or set them directly. `show` and `showMany` switch between one item and a grid, and the paging
 * calls are only logged. The size is fixed at 540 by 470, since width, saved size and fitting
 * requests are ignored.
 */
#pragma once

#include "ports/PreviewPort.h"

// A preview that is visible while it shows something and records what it was asked.
class FakePreview : public PreviewPort {
public:
    QStringList calls;
    bool visible = false;
    bool grid = false;
    // Empty until the first `show`; `showMany` does not change it.
    std::optional<QString> shown;
    QStringList shownMany;
    Point shownAt;

    void show(const QString& path, Point at) override;
    void showMany(const QStringList& paths, Point at) override;
    void hide() override;
    bool isVisible() const override { return visible; }
    std::optional<QString> path() const override { return shown; }
    QStringList many() const override { return shownMany; }
    bool showingGrid() const override { return grid; }
    Size currentSize() const override { return {540, 470}; }
    void setWidth(double) override {}
    void restoreSavedSize() override {}
    void fitTo(const Rect&) override {}
    void refreshInfo() override { calls << QStringLiteral("refreshInfo"); }
    void nextPage() override { calls << QStringLiteral("nextPage"); }
    void prevPage() override { calls << QStringLiteral("prevPage"); }
    const void* window() const override { return nullptr; }
};
