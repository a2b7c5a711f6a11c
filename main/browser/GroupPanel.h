#pragma once

#include "groups/GroupStore.h"
#include "platform/Geometry.h"
#include "platform/Work.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <memory>
#include <optional>

class AddItemsDialog;
class BrowserPanel;
class Clock;
class FloatingPanel;
class GroupCell;
class GroupGrid;
class QLineEdit;
class QMenu;
class QPoint;
class QScrollArea;
class Tags;
class Workspace;

// One group in a panel beside the dock: its name to edit, a grid of its items and an "Add"
// cell. Items open, browse or preview on a click; files join from an open dialog or a drop.
// While the dialog is up the panel keeps out from under it.
class GroupPanel : public QObject {
    Q_OBJECT
public:
    static constexpr double dodgeInterval = 0.3;
    static constexpr double glideSeconds = 0.2;
    // Window-system frames narrower than this are not the dialog's.
    static constexpr double minDialogWidth = 100;

    GroupPanel(BrowserPanel& browser, QString id);
    ~GroupPanel() override;

    const QString& id() const { return id_; }
    FloatingPanel& panel() const { return *panel_; }
    QLineEdit& titleField() const { return *titleField_; }
    GroupGrid& grid() const { return *grid_; }
    // The open add dialog, if any.
    AddItemsDialog* dialog() const;

    void reload();
    void show(Point origin);
    void close();
    void beginRename();
    void addItems();
    void clicked(GroupCell& cell);
    // The cell's menu; none for the "Add" cell.
    std::unique_ptr<QMenu> menuFor(const GroupCell& cell);
    // Shows a menu at a global point; the dock stays while it is open.
    void runMenu(QMenu& menu, const QPoint& at);

    // What the cells and the grid use.
    std::optional<GroupStore::Group> group() const;
    GroupStore& store() const;
    Workspace& workspace() const;
    // Shows the item in the file manager, through the file actions as the menus do.
    void reveal(const QString& path);
    Clock& clock() const;
    Tags& tags() const;

private:
    void build();
    void renamed();
    void dodge();
    // The items the dialog added, already in the group.
    void dialogFinished(const QStringList& added);

    BrowserPanel& browser_;
    const QString id_;
    std::unique_ptr<FloatingPanel> panel_;
    QLineEdit* titleField_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    GroupGrid* grid_ = nullptr;
    double homeHeight_ = 0;
    WorkRef dodgeTimer_;
    QPointer<AddItemsDialog> dialog_;
    // Where the panel was and what the group held when the dialog opened.
    Point home_;
    QSet<QString> before_;
};
