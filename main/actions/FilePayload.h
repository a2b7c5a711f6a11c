#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QMimeData;

// What goes on the clipboard for copied files: their URIs for file managers and for
// applications that attach pasted files, and their paths as text for everything else.
class FilePayload {
public:
    static constexpr const char* uriListType = "text/uri-list";
    static constexpr const char* gnomeFilesType = "x-special/gnome-copied-files";

    // A file URI made from the path's bytes, so that any name survives.
    static QByteArray uri(const QString& path);
    static std::unique_ptr<QMimeData> files(const QStringList& paths);
    static std::unique_ptr<QMimeData> text(const QString& text);
};
