/*
 * Holds thumbnail requests until a test answers them by path. Each request shares its handle with
 * the caller, so a cancel made there is seen here.
 */
#include "FakeThumbnailer.h"

namespace {
struct FakeRequest : Work {
    bool cancelled = false;
    void cancel() override { cancelled = true; }
    bool isCancelled() const override { return cancelled; }
};
} // namespace

WorkRef FakeThumbnailer::request(const QString& path, QSize pixels, Done done) {
    auto handle = std::make_shared<FakeRequest>();
    requests.push_back({path, pixels, std::move(done), handle});
    return handle;
}

void FakeThumbnailer::answer(const QString& path, const QImage& picture) {
    // Matching requests leave the list before any callback runs, because a callback may call
    // `request` and grow `requests`.
    std::vector<Request> due;
    std::erase_if(requests, [&](Request& r) {
        if (r.path != path)
            return false;
        due.push_back(std::move(r));
        return true;
    });
    for (const Request& r : due)
        if (!r.handle->isCancelled())
            r.done(picture);
}
