/*
 * Decides whether a desktop entry counts as trusted from its resolved location, its executable bit
 * and a mark the caller supplies. Paths and folders are both resolved through realpath before they
 * are compared, so a link inside an applications folder is judged by the file it points to.
 */
#include "platform/LauncherTrust.h"

#include "platform/LocalPath.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Empty when the path does not exist or a link in it dangles; callers treat that as not trusted.
QString realPathOf(const QString& path) {
    char resolved[PATH_MAX];
    return ::realpath(LocalPath::bytes(path).constData(), resolved)
               ? LocalPath::fromBytes(QByteArray(resolved))
               : QString();
}

// The variable's absolute folders; relative ones are ignored, as XDG asks.
QStringList absoluteList(const char* name, const QString& fallback) {
    // A variable set to nothing falls back like an unset one, but one holding only relative
    // folders gives an empty list.
    const QString value = qEnvironmentVariable(name);
    QStringList out;
    for (const QString& dir : (value.isEmpty() ? fallback : value).split(QLatin1Char(':')))
        if (dir.startsWith(QLatin1Char('/')))
            out << dir;
    return out;
}

// Inside one of the folders, at any depth; a sibling that only begins with a folder's name
// ("applications-old") is not inside it.
bool inFolders(const QString& realPath, const QStringList& folders) {
    // The length test keeps the index below in range and means that a folder is not inside itself.
    for (const QString& folder : folders)
        if (realPath.size() > folder.size() && realPath.startsWith(folder) &&
            (folder.endsWith(QLatin1Char('/')) || realPath[folder.size()] == QLatin1Char('/')))
            return true;
    return false;
}

} // namespace

bool LauncherTrust::isLauncher(const QString& path) {
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

QStringList LauncherTrust::folders() {
    const QString home = LocalPath::home();
    QStringList places;
    for (const QString& data :
         absoluteList("XDG_DATA_HOME", home + QStringLiteral("/.local/share")) +
             absoluteList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        places << data + QStringLiteral("/applications");
    for (const QString& config :
         absoluteList("XDG_CONFIG_HOME", home + QStringLiteral("/.config")) +
             absoluteList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        places << config + QStringLiteral("/autostart");
    QStringList out;
    // Folders that do not exist resolve to nothing and drop out; two that lead to the same place
    // are listed once.
    for (const QString& place : places)
        if (const QString real = realPathOf(place); !real.isEmpty() && !out.contains(real))
            out << real;
    return out;
}

LauncherTrust::Facts LauncherTrust::facts(const QString& path, Mark mark) {
    Facts f{realPathOf(path), false, mark};
    struct stat st {};
    // Directories usually carry execute bits too, hence the test for a regular file. Any one of
    // the three bits is enough.
    if (!f.realPath.isEmpty() && ::stat(LocalPath::bytes(f.realPath).constData(), &st) == 0)
        f.executable = S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
    return f;
}

bool LauncherTrust::trusted(const Facts& facts, const QStringList& folders) {
    if (facts.realPath.isEmpty())
        return false;
    // Outside the folders the executable bit is required, and only `unmarked` then refuses:
    // `unavailable` passes, as there is no metadata to ask.
    return inFolders(facts.realPath, folders) || (facts.executable && facts.mark != Mark::unmarked);
}

bool LauncherTrust::trustedByPlace(const QString& path) {
    const QString real = realPathOf(path);
    return !real.isEmpty() && inFolders(real, folders());
}
