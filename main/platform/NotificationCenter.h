#pragma once

#include <QString>
#include <functional>
#include <map>
#include <optional>

// The in-process notification centre: named notifications with an optional path.
// Delivery is synchronous on the posting (main) thread.
class NotificationCenter {
public:
    using Handler = std::function<void(const std::optional<QString>& object)>;

    int observe(const QString& name, Handler handler);
    void remove(int token);
    void post(const QString& name, const std::optional<QString>& object = std::nullopt);

private:
    struct Observer {
        QString name;
        Handler handler;
    };
    std::map<int, Observer> observers_;
    int next_ = 1;
};
