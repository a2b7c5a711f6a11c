#include "RecordingWorkspace.h"

#include "platform/linux/FileIcons.h"

std::vector<Workspace::App> RecordingWorkspace::appsFor(const QString& path) const {
    const auto found = apps.find(path);
    return found == apps.end() ? std::vector<App>{} : found->second;
}

std::optional<Workspace::App> RecordingWorkspace::defaultApp(const QString& path) const {
    const std::vector<App> all = appsFor(path);
    return all.empty() ? std::nullopt : std::optional<App>(all.front());
}

QString RecordingWorkspace::kind(const QString& path) const {
    const auto found = kinds.find(path);
    return found == kinds.end() ? QStringLiteral("Document") : found->second;
}

QIcon RecordingWorkspace::icon(const QString& path, bool available) const {
    return FileIcons::icon(path, available);
}
