#include "platform/NotificationCenter.h"

#include <vector>

int NotificationCenter::observe(const QString& name, Handler handler) {
    observers_.emplace(next_, Observer{name, std::move(handler)});
    return next_++;
}

void NotificationCenter::remove(int token) {
    observers_.erase(token);
}

void NotificationCenter::post(const QString& name, const std::optional<QString>& object) {
    // Handlers may observe or remove while we deliver: deliver to a snapshot, skipping
    // observers removed meanwhile.
    std::vector<int> tokens;
    for (const auto& [token, o] : observers_)
        if (o.name == name)
            tokens.push_back(token);
    for (int token : tokens) {
        auto it = observers_.find(token);
        if (it != observers_.end()) {
            Handler h = it->second.handler;
            h(object);
        }
    }
}
