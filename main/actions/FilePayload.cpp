/*
 * Packs copied files into one clipboard object in several formats, so that each receiving
 * application can take the one it understands.
 */
#include "actions/FilePayload.h"

#include "platform/LocalPath.h"

#include <QMimeData>
#include <QUrl>

QByteArray FilePayload::uri(const QString& path) {
    return "file://" + QUrl::toPercentEncoding(LocalPath::bytes(path), "/");
}

std::unique_ptr<QMimeData> FilePayload::files(const QStringList& paths) {
    QByteArray uris;
    QByteArray gnome("copy");
    for (const QString& p : paths) {
        const QByteArray u = uri(p);
        // Each URI ends in CRLF here, while the other list puts a line feed before each one and so
        // ends without any.
        uris += u + "\r\n";
        gnome += "\n" + u;
    }
    auto data = text(paths.join(QLatin1Char('\n')));
    data->setData(QString::fromLatin1(uriListType), uris);
    data->setData(QString::fromLatin1(gnomeFilesType), gnome);
    return data;
}

std::unique_ptr<QMimeData> FilePayload::text(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}
