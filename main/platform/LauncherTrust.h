#pragma once

#include <QString>
#include <QStringList>

// Whether a desktop entry may start when it is opened, by the desktop file manager's rule:
// its real file (links resolved) lies in an applications or autostart folder, or it is
// executable and, where the desktop keeps file metadata, marked trusted. Anything else, a
// downloaded entry above all, is asked about first: its name, icon and command are whatever
// its author wrote.
namespace LauncherTrust {

// The file's `metadata::trusted` mark, or that the desktop keeps no metadata for it.
enum class Mark { trusted, unmarked, unavailable };

struct Facts {
    // Links resolved; empty when the file cannot be resolved.
    QString realPath;
    bool executable = false;
    Mark mark = Mark::unavailable;
};

// A file named as a desktop entry.
bool isLauncher(const QString& path);
// The applications folders ($XDG_DATA_HOME, each of $XDG_DATA_DIRS) and the autostart folders
// ($XDG_CONFIG_HOME, each of $XDG_CONFIG_DIRS), with the XDG defaults where unset; those that
// exist, links resolved.
QStringList folders();
// The file's real path and executable bit as they are now; the mark comes from the caller.
Facts facts(const QString& path, Mark mark);
bool trusted(const Facts& facts, const QStringList& folders);
// Trusted by where it lies, known without waiting for the metadata: the entry's own name and
// icon may be shown.
bool trustedByPlace(const QString& path);

} // namespace LauncherTrust
