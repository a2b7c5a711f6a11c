#pragma once

#include "platform/Geometry.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The preview panel beside the browser's columns, as the browser drives it.
class PreviewPort {
public:
    // The panel's smallest size.
    static constexpr Size minSize{440, 340};

    virtual ~PreviewPort() = default;
    // One file, or a grid of several, with the panel's origin at `at`.
    virtual void show(const QString& path, Point at) = 0;
    virtual void showMany(const QStringList& paths, Point at) = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    virtual std::optional<QString> path() const = 0;
    virtual QStringList many() const = 0;
    virtual bool showingGrid() const = 0;
    virtual Size currentSize() const = 0;
    virtual void setWidth(double width) = 0;
    virtual void restoreSavedSize() = 0;
    // Shrinks the panel to fit the visible frame.
    virtual void fitTo(const Rect& visible) = 0;
    virtual void refreshInfo() = 0;
    virtual void nextPage() = 0;
    virtual void prevPage() = 0;
    // The preview's own window, to tell clicks in it from clicks elsewhere; may be null.
    virtual const void* window() const = 0;

    std::function<void()> onClose;
    std::function<void(bool)> onSharing;
};
