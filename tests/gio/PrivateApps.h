#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A desktop of its own for the process: XDG folders in a temporary folder holding generated
// desktop entries whose program records its arguments, and a MIME default list. Made before
// anything asks GIO, which reads these folders once.
class PrivateApps {
public:
    // How many generated applications open PDF files besides the default viewer.
    static constexpr int pdfApps = 19;

    PrivateApps();
    // What the application started as `tag` was given, once it has written it; waits at most
    // ten seconds for the launched process while the event loop runs.
    QStringList recorded(const QString& tag) const;
    QString dir() const { return tmp_.path(); }

private:
    void entry(const QString& id, const QString& tag, const QString& mimeTypes,
               const QString& field) const;

    QTemporaryDir tmp_;
};
