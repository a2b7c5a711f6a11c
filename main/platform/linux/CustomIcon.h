#pragma once

#include <QImage>
#include <QString>
#include <optional>

// A folder's or an application bundle's own icon, where the user or the bundle set one. Reads
// files and asks GIO: call it off the main thread.
namespace CustomIcon {

// An icon of the theme by name, or a picture read from a file.
struct Found {
    QString themeName;
    QImage image;
};

// The folder's custom icon: GIO's "metadata::custom-icon" (set by the GNOME file manager),
// else the Icon= key of its ".directory" file (set by KDE's); absent when neither names one
// that can be shown.
std::optional<Found> folder(const QString& path);
// The icon an application bundle (an ".app" folder) carries for itself, if any.
std::optional<Found> bundle(const QString& path);

// The icon a ".directory" file's text names, a relative file taken from `folder`: a theme
// name or an absolute file path.
std::optional<QString> fromDirectoryFile(const QByteArray& text, const QString& folder);
// The local path of a "metadata::custom-icon" value (a file URI, or a path).
std::optional<QString> fromMetadata(const QString& value);
// A theme name as it is; a file path read into a picture (absent when it cannot be read).
std::optional<Found> load(const QString& nameOrPath);

} // namespace CustomIcon
