/*
 * Stands in for the dock's content: calls from the controller are counted or stored, and the
 * answers it gets back are values that a test has set. Nothing is drawn or computed from the
 * entries, so the length and the rectangles stay as set whatever update() receives.
 */
#pragma once

#include "dock/DockController.h"
#include "model/DockEntry.h"

#include <map>

// The dock's content as a fixed-length strip that records what it was told.
class FakeDockView : public DockController::View {
public:
    explicit FakeDockView(double length = 400) : length_(length) {}

    void update(const std::vector<DockEntry>& entries) override {
        entries_ = entries;
        ++updates_;
    }
    // Caps only the answer: a length of 400 fits as 300 into 300, and as 400 again once there is
    // room.
    double fit(double maxLength) override { return std::min(length_, maxLength); }
    void layoutItems(bool animated) override {
        ++layouts_;
        // Keeps the latest call's flag only; the count tells whether there was a call at all.
        lastLayoutAnimated_ = animated;
    }
    void edgeChanged() override { ++edgeChanges_; }
    void refreshIcons() override { ++iconRefreshes_; }
    QString searchText() const override { return searchText_; }
    void setSearchText(const QString& text) override { searchText_ = text; }
    void focusSearchField() override { ++searchFocusCount_; }
    Rect searchFieldRect() const override { return searchFieldRect_; }
    // An entry without a rectangle set by the test has no tile, which is not the same as an empty
    // rectangle.
    std::optional<Rect> tileRect(const QString& entry) const override {
        const auto it = tileRects_.find(entry);
        return it == tileRects_.end() ? std::nullopt : std::optional<Rect>(it->second);
    }

    // The length the content wants, as when tiles come or go.
    void setLength(double length) { length_ = length; }
    const std::vector<DockEntry>& entries() const { return entries_; }
    int layouts() const { return layouts_; }
    // How often the dock was rebuilt.
    int updates() const { return updates_; }
    bool lastLayoutAnimated() const { return lastLayoutAnimated_; }
    int edgeChanges() const { return edgeChanges_; }
    int iconRefreshes() const { return iconRefreshes_; }
    int searchFocusCount() const { return searchFocusCount_; }
    void setSearchFieldRect(const Rect& r) { searchFieldRect_ = r; }
    void setTileRect(const QString& entry, const Rect& r) { tileRects_[entry] = r; }

private:
    double length_;
    std::vector<DockEntry> entries_;
    QString searchText_;
    int layouts_ = 0;
    int updates_ = 0;
    bool lastLayoutAnimated_ = false;
    int edgeChanges_ = 0;
    int iconRefreshes_ = 0;
    int searchFocusCount_ = 0;
    Rect searchFieldRect_;
    std::map<QString, Rect> tileRects_;
};
