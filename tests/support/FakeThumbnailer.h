#pragma once

#include "platform/Thumbnailer.h"

#include <QImage>
#include <QString>
#include <vector>

// A thumbnailer that answers only when the test says so.
class FakeThumbnailer : public Thumbnailer {
public:
    struct Request {
        QString path;
        QSize pixels;
        Done done;
        WorkRef handle;
    };
    WorkRef request(const QString& path, QSize pixels, Done done) override;
    // Answers the requests for `path` that were not cancelled, and forgets them.
    void answer(const QString& path, const QImage& picture);
    // The requests waiting, cancelled ones included.
    std::vector<Request> requests;
};
