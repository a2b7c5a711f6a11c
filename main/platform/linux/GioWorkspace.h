#pragma once

#include "platform/Workspace.h"

#include <memory>

class Clock;
class QObject;
class SerialQueue;

// The real workspace: GIO for launching and for the applications of a file type, the file
// manager's org.freedesktop.FileManager1 interface on the session bus for revealing, the
// icon theme for icons. Applications are launched directly, never through a shell. Desktop
// entries are read and marked trusted on `queue`.
class GioWorkspace : public Workspace {
public:
    GioWorkspace(Clock& clock, SerialQueue& queue);
    ~GioWorkspace() override;
    void open(const QString& pathOrUrl) override;
    void openWith(const QString& appId, const QStringList& paths) override;
    void reveal(const QStringList& paths, std::function<void(bool shown)> done) override;
    std::vector<App> appsFor(const QString& path) const override;
    std::optional<App> defaultApp(const QString& path) const override;
    QString fileManagerName() const override;
    bool hasApplicationFor(const QString& path) const override;
    std::vector<App> allApps() const override;
    void setDefaultApp(const QString& appId, const QString& path,
                       std::function<void(const QString& error)> done) override;
    std::optional<App> app(const QString& id) const override;
    std::optional<App> schemeHandler(const QString& scheme) const override;
    void launch(const QString& app) override;
    void inspectLauncher(const QString& path, std::function<void(const Launcher&)> answer) override;
    void trustLauncher(const QString& path,
                       std::function<void(const QString& error)> done) override;
    bool hasProgram(const QString& name) const override;
    void run(const QString& program, const QStringList& arguments) override;
    QIcon icon(const QString& path, bool available) const override;
    QString displayName(const QString& path) const override;
    QString kind(const QString& path) const override;
    void beep() override;

private:
    Clock& clock_;
    SerialQueue& queue_;
    // Parent of the bus calls under way.
    std::unique_ptr<QObject> calls_;
    // A reveal's fallback or a queue's answer that comes after the workspace is gone does
    // nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};
