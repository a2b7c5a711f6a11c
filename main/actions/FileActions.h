#pragma once

#include "actions/FileMenuItems.h"
#include "actions/ShareTargets.h"
#include "platform/Workspace.h"
#include "ports/FileActionsPort.h"
#include "tags/TagMenu.h"

#include <memory>

class Clock;
class FolderStore;
class LauncherDialog;
class Tags;
class Toast;

// The file menus and what their items do: open, open with, reveal, close the file manager's
// window, Quick Look, copy, share, tags, keep in the dock. One instance for the program's
// life; the menus it builds call back into it. Everything the dock opens comes here, so that
// a desktop entry starts only when it is trusted, and otherwise after the user said so.
class FileActions : public FileActionsPort {
public:
    struct Services {
        Workspace& workspace;
        FolderStore& store;
        Tags& tags;
        Clock& clock;
    };

    explicit FileActions(Services services, TagMenu::Ask askTag = {});
    ~FileActions() override;

    void open(const QString& path) override;
    void reveal(const QString& path) override;
    std::unique_ptr<QMenu> menu(const QString& path, bool isFolder, bool kept,
                                QWidget* anchor) override;
    std::unique_ptr<QMenu> menu(const QStringList& paths, const QSet<QString>& kept,
                                QWidget* anchor) override;
    QMenu* shareMenu(const QStringList& paths, QWidget* parent) override;

    // The Open With submenu, owned by `parent`; absent when no application opens the file.
    QMenu* openWithMenu(const QString& path, QWidget* parent);
    // Plain text, one path a line.
    void copyPaths(const QStringList& paths);
    // The files themselves, for a paste in a file manager, a chat or a mail.
    void copyFiles(const QStringList& paths);
    // Copies the files, brings the application forward (a mail client with a new message)
    // and tells the user what to do next.
    void send(const QStringList& paths, const ShareTargets::Found& to);
    // The toast the share hints show in; created on first use.
    Toast& toast();

    // Shows the files in Quick Look; the items are left out while it is absent.
    std::function<void(const QStringList& paths)> quickLook;

private:
    std::unique_ptr<QMenu> build(const std::vector<FileMenuItems::Item>& items);
    void start(const QString& launcher);
    void ask(const Workspace::Launcher& launcher);
    void run(const FileMenuItems::Item& item);
    void leave();

    Services s_;
    TagMenu tagMenu_;
    std::unique_ptr<Toast> toast_;
    // The question about the last untrusted entry opened.
    std::unique_ptr<LauncherDialog> question_;
};
