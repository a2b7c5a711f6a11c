#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantList>
#include <optional>

class CommandLine;
class QTextStream;

// The sub-commands' side of the dock's scripting interface: one call to the running dock,
// its answer printed. The process has no window, so it may wait for the answer.
class DockClient {
public:
    DockClient(QDBusConnection bus, QTextStream& out, QTextStream& err);

    // Carries out a sub-command; the exit status (0 done, 1 no dock, 2 bad input).
    int run(const CommandLine& command);

    // How long the dock has to answer.
    static constexpr int timeoutMs = 5000;

private:
    // The reply to a call of the dock's method, or nothing after the failure was reported
    // and its status put in `status`.
    std::optional<QDBusMessage> call(const QString& method, const QVariantList& args, int& status);
    int list(bool json);

    QDBusConnection bus_;
    QTextStream& out_;
    QTextStream& err_;
};
