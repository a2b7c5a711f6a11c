#pragma once

#include "platform/Workspace.h"

#include <map>

// A workspace that launches nothing: it records what it was asked to do, as "what argument",
// and answers questions from what the test set. Needs a GUI application for icons.
class RecordingWorkspace : public Workspace {
public:
    void open(const QString& pathOrUrl) override { calls << "open " + pathOrUrl; }
    void openWith(const QString& appId, const QStringList& paths) override {
        calls << "openWith " + appId + " " + paths.join(' ');
    }
    void reveal(const QStringList& paths, std::function<void(bool shown)> done) override {
        calls << "reveal " + paths.join(' ');
        if (done)
            done(revealShows);
    }
    std::vector<App> appsFor(const QString& path) const override;
    std::optional<App> defaultApp(const QString& path) const override;
    QString fileManagerName() const override { return fileManager; }
    bool hasApplicationFor(const QString& path) const override {
        return !unopenable.contains(path);
    }
    std::vector<App> allApps() const override { return everyApp; }
    void setDefaultApp(const QString& appId, const QString& path,
                       std::function<void(const QString& error)> done) override {
        calls << "setDefault " + appId + " " + path;
        done({});
    }
    std::optional<App> app(const QString& id) const override;
    std::optional<App> schemeHandler(const QString& scheme) const override;
    void launch(const QString& app) override { calls << "launch " + app; }
    // Answers at once from `launchers`; an entry not there is untrusted and claims nothing.
    void inspectLauncher(const QString& path, std::function<void(const Launcher&)> answer) override;
    void trustLauncher(const QString& path,
                       std::function<void(const QString& error)> done) override {
        calls << "trust " + path;
        done(trustError);
    }
    bool hasProgram(const QString& name) const override { return programs.contains(name); }
    void run(const QString& program, const QStringList& arguments) override {
        calls << "run " + program + " " + arguments.join(' ');
    }
    // The real icons (the theme's, no side effects), so that drawn tiles can be checked.
    QIcon icon(const QString& path, bool available) const override;
    QString displayName(const QString& path) const override { return path.section('/', -1); }
    QString kind(const QString& path) const override;
    void beep() override { calls << QStringLiteral("beep"); }

    QStringList calls;
    // Paths whose type no application opens; whether a file manager shows revealed items.
    QStringList unopenable;
    bool revealShows = true;
    std::vector<App> everyApp;
    // The applications for a path, default first.
    std::map<QString, std::vector<App>> apps;
    std::map<QString, QString> kinds;
    // The application that opens folders; none when empty.
    QString fileManager = QStringLiteral("Files");
    // Installed applications by desktop-entry id, and scheme handlers by scheme.
    std::map<QString, App> installed;
    std::map<QString, App> handlers;
    QStringList programs;
    std::map<QString, Launcher> launchers;
    // What marking an entry trusted fails with; empty when it works.
    QString trustError;
};
