/*
 * Answers workspace questions by looking up exact strings in maps the test fills. An unknown key
 * gives an empty list, no value or a plain default, and icons come from the real `FileIcons`.
 */
#include "RecordingWorkspace.h"

#include "platform/linux/FileIcons.h"

std::vector<Workspace::App> RecordingWorkspace::appsFor(const QString& path) const {
    const auto found = apps.find(path);
    return found == apps.end() ? std::vector<App>{} : found->second;
}

// The first application listed for the path counts as the default, so the order in `apps` matters.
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

std::optional<Workspace::App> RecordingWorkspace::app(const QString& id) const {
    const auto found = installed.find(id);
    return found == installed.end() ? std::nullopt : std::optional<App>(found->second);
}

std::optional<Workspace::App> RecordingWorkspace::schemeHandler(const QString& scheme) const {
    const auto found = handlers.find(scheme);
    return found == handlers.end() ? std::nullopt : std::optional<App>(found->second);
}

// Calls `answer` before returning. The launcher passed is a temporary, so a callback must copy
// what it wants to keep beyond the call.
void RecordingWorkspace::inspectLauncher(const QString& path,
                                         std::function<void(const Launcher&)> answer) {
    const auto found = launchers.find(path);
    answer(found == launchers.end() ? Launcher{path, {}, {}, false} : found->second);
}
