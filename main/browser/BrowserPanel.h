#pragma once

#include "platform/Work.h"
#include "ports/BrowserPort.h"

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class Column;
class Defaults;
class Desktop;
class FileActionsPort;
class GroupPanel;
class GroupStore;
class NotificationCenter;
class Workspace;
class PreviewPort;
class RecentlyUsed;
class RowIcons;
class SearchIndex;
class SerialQueue;
class Tags;
class QWidget;

// The folder browser that opens from the dock: a cascade of columns beside it, each a
// floating panel, and the preview beside a column. One of these things is open at a time;
// a click outside the program's panels, Escape or the same tile again closes it.
class BrowserPanel : public QObject, public BrowserPort {
    Q_OBJECT
public:
    struct Services {
        Clock& clock;
        Defaults& defaults;
        Desktop& desktop;
        Tags& tags;
        // Asked whether it is still listing, for the search column's status line.
        const SearchIndex& searchIndex;
        // Where folders' custom icons are looked up and the recently used list is read.
        SerialQueue& iconQueue;
        // Where folders are listed and sorted for their columns.
        SerialQueue& listQueue;
        GroupStore& groups;
        Workspace& workspace;
        NotificationCenter& notes;
        // Shared with the dock; outlives the browser.
        FileActionsPort& fileActions;
        std::unique_ptr<PreviewPort> preview;
    };
    // How often a press elsewhere is checked for its release while a group is open.
    static constexpr double buttonWatchInterval = 0.05;

    BrowserPanel(BrowserPort::Dock& dock, Services services);
    ~BrowserPanel() override;

    bool isAnyOpen() const override;
    bool isSearch() const override;
    void closeAll() override;
    void focusList() override;
    void openFirst() override;
    void toggle(const QString& folder, const Rect& from) override;
    void togglePreview(const QString& file, const Rect& from) override;
    void toggleGroup(const QString& id, const Rect& from, bool rename) override;
    void groupAddItems() override;
    void tagsChanged(const std::optional<QString>& path) override;
    void showSearch(const QString& query, const std::vector<SearchItem>& items, int total,
                    const Rect& from) override;
    void pointerPressed(const PointerEvent& press) override;

    // From the columns.
    void expand(Column& column, int row, bool focus);
    void collapse(Column& column);
    void leave(Column& column);
    void previewFile(Column& column, int row);
    void previewMany(Column& column, const QStringList& paths);
    void resortAll();
    // A folder's rows arrived: the column takes the size they need.
    void listed(Column& column);

    // From the group panel: a folder's column or a file's preview beside it.
    void openFolder(const QString& folder, GroupPanel& beside, const Rect& cellRect);
    void showPreview(const QString& file, GroupPanel& beside);
    // While a dialog of the browser is up, clicks elsewhere close nothing.
    bool dialogOpen() const { return dialogOpen_; }
    void setDialogOpen(bool open) { dialogOpen_ = open; }
    // The open group panel.
    GroupPanel* group() const { return group_.get(); }
    bool hasColumnsAfter(const Column& column) const;

    const std::vector<std::unique_ptr<Column>>& columns() const { return columns_; }
    std::optional<QString> anchorPath() const { return anchorPath_; }
    BrowserPort::Dock& dock() { return dock_; }
    Clock& clock() { return s_.clock; }
    Defaults& defaults() { return s_.defaults; }
    Tags& tags() { return s_.tags; }
    const SearchIndex& searchIndex() const { return s_.searchIndex; }
    FileActionsPort& fileActions() { return s_.fileActions; }
    GroupStore& groups() { return s_.groups; }
    Workspace& workspace() { return s_.workspace; }
    Desktop& desktop() { return s_.desktop; }
    PreviewPort& preview() { return *s_.preview; }
    RowIcons& icons() { return *icons_; }
    RecentlyUsed& recentlyUsed() { return *recentlyUsed_; }
    SerialQueue& listQueue() { return s_.listQueue; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeColumns(int level);
    void retire(std::unique_ptr<Column> column);
    // Sizes the column for its screen and puts it beside its parent's frame level with the
    // row, or beside the dock when it has none.
    void place(Column& column, std::optional<Rect> parent, std::optional<Rect> rowRect);
    void groupsChanged();
    // Closes everything once the button of a press elsewhere is up, unless the press began
    // dragging files (on their way to the open group).
    // Closes once the button is up, unless a drag of files began after `dragCount`.
    void closeUnlessDragging(long dragCount);
    // Beside a column or the group panel; narrows the preview where there is no room.
    Point previewOrigin(const Rect& beside);
    void installMonitors();
    void removeMonitors();
    bool isOurs(const QWidget* window, Point at) const;
    bool showPreviews() const;
    // One line on what the search column shows, for tests and users following along.
    void traceSearch(const Column& column) const;

    BrowserPort::Dock& dock_;
    Services s_;
    std::unique_ptr<RowIcons> icons_;
    std::unique_ptr<RecentlyUsed> recentlyUsed_;
    std::vector<std::unique_ptr<Column>> columns_;
    Rect anchor_;
    std::optional<QString> anchorPath_;
    bool monitors_ = false;
    bool dialogOpen_ = false;
    Column* previewColumn_ = nullptr;
    std::unique_ptr<GroupPanel> group_;
    int groupsObserver_ = 0;
    WorkRef pressWatch_;
};
