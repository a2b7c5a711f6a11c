#pragma once

#include "model/DockEdge.h"
#include "platform/Geometry.h"
#include "search/SearchItem.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct PointerEvent;

// The folder browser (columns, preview, group panel, search results) as the dock uses it.
// The dock owns this port; the browser implements it and reaches the dock through `Dock`.
class BrowserPort {
public:
    using SearchItem = ::SearchItem;

    // What the browser asks of the dock.
    class Dock {
    public:
        virtual ~Dock() = default;
        // The dock panel's frame, global coordinates.
        virtual Rect dockFrame() const = 0;
        virtual DockEdge edge() const = 0;
        virtual QStringList keptPaths() const = 0;
        // While a menu of the browser is open the dock stays.
        virtual void setMenuOpen(bool open) = 0;
        // A panel opened, closed or moved.
        virtual void panelsChanged() = 0;
    };

    virtual ~BrowserPort() = default;

    // Columns, the preview or a group panel are up.
    virtual bool isAnyOpen() const = 0;
    // The first column shows search results.
    virtual bool isSearch() const = 0;
    virtual void closeAll() = 0;
    virtual void focusList() = 0;
    virtual void openFirst() = 0;
    // A tile was clicked; `from` is its rectangle in global coordinates. A second click on the
    // same tile closes.
    virtual void toggle(const QString& folder, const Rect& from) = 0;
    virtual void togglePreview(const QString& file, const Rect& from) = 0;
    virtual void toggleGroup(const QString& id, const Rect& from, bool rename) = 0;
    virtual void groupAddItems() = 0;
    // Tags of `path` (or of anything, when absent) changed.
    virtual void tagsChanged(const std::optional<QString>& path) = 0;
    virtual void showSearch(const QString& query, const std::vector<SearchItem>& items, int total,
                            const Rect& from) = 0;
    // A button went down somewhere on the desktop.
    virtual void pointerPressed(const PointerEvent& press) = 0;
};
