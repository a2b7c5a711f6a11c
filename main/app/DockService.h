#pragma once

#include "app/DockApi.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>

class AppDelegate;
class Defaults;
class FolderStore;
class GroupStore;
class SessionBus;

// The dock's scripting interface on the session bus, beside the program's own interface on
// the same object. Every change goes through the dock's own edits, so it is saved and shown as
// the user's are. Any peer on the user's session bus may call it, as other docks' scripting
// interfaces allow: the session bus is the user's own.
class DockService : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.mervane.edgeshelf.Dock")
    Q_PROPERTY(QString Edge READ edge)
    Q_PROPERTY(bool AutoHide READ autoHide)
public:
    struct Services {
        AppDelegate& app;
        Defaults& defaults;
        const FolderStore& store;
        const GroupStore& groups;
    };

    // Joins the program's object on the bus.
    DockService(SessionBus& bus, Services services);

    QString edge() const;
    bool autoHide() const;

public Q_SLOTS:
    void Reveal();
    void Hide();
    // Keeps the paths at `index` (the end when negative or beyond it); what was kept.
    QStringList Keep(const QStringList& paths, int index);
    void Remove(const QStringList& paths);
    QList<DockApi::Item> List();
    void OpenSettings();
    void Search(const QString& text);
    // What the global shortcut does: the dock comes in with the keyboard in its search
    // field, or lets the keyboard go when it has it.
    void Toggle();

Q_SIGNALS:
    // The kept items or the groups changed.
    void Changed();

private:
    // Replies with InvalidArgs when `error` is set; whether the request may go on.
    bool accept(const std::optional<QString>& error);

    SessionBus& bus_;
    Services s_;
};
