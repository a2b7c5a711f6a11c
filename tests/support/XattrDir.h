#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <optional>

// A temporary folder for tests of extended attributes, with raw access to them.
class XattrDir {
public:
    XattrDir();
    // False when the file system refuses user attributes; tests then skip.
    bool supported() const { return supported_; }
    // Creates an empty file (and its folders) at the relative path; returns its full path.
    QString file(const QString& relative) const;
    QString path() const { return dir_.path(); }

    static std::optional<QByteArray> get(const QString& path, const QString& name);
    static bool set(const QString& path, const QString& name, const QByteArray& value);

private:
    QTemporaryDir dir_;
    bool supported_ = false;
};
