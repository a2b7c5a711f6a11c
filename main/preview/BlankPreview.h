#pragma once

#include "browser/PreviewPort.h"

// The preview until it can draw files: it remembers what it was asked to show and stays
// hidden, so the browser behaves as with previews turned off.
class BlankPreview : public PreviewPort {
public:
    void show(const QString& path, Point) override { path_ = path; }
    void showMany(const QStringList& paths, Point) override { many_ = paths; }
    void hide() override {}
    bool isVisible() const override { return false; }
    std::optional<QString> path() const override { return path_; }
    QStringList many() const override { return many_; }
    bool showingGrid() const override { return false; }
    Size currentSize() const override { return {540, 470}; }
    void setWidth(double) override {}
    void restoreSavedSize() override {}
    void fitTo(const Rect&) override {}
    void refreshInfo() override {}
    void nextPage() override {}
    void prevPage() override {}
    const void* window() const override { return nullptr; }

private:
    std::optional<QString> path_;
    QStringList many_;
};
