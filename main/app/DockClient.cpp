/*
 * Runs one sub-command against the dock that is already running and turns the outcome into an exit
 * status. Each command becomes a blocking D-Bus call through one helper, which prints failures on
 * the error stream and sets the status; a successful command leaves it at 0. Only the listing
 * reads the reply's contents, which it prints as plain paths or as JSON.
 */
#include "app/DockClient.h"

#include "app/CommandLine.h"
#include "app/DockApi.h"
#include "platform/linux/SessionBus.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// The paths as the dock must get them: relative ones are taken from the current folder here,
// where the user typed them.
QStringList absolute(const QStringList& paths) {
    QStringList out;
    // In /home/u, "../a" becomes "/home/a". A path that is already absolute goes out as typed.
    for (const QString& p : paths)
        out << (p.startsWith(u'/') ? p : QDir::cleanPath(QDir::current().absoluteFilePath(p)));
    return out;
}

} // namespace

// Both streams belong to the caller and must outlive the client. The types are registered here so
// that a reply with items can be read.
DockClient::DockClient(QDBusConnection bus, QTextStream& out, QTextStream& err)
    : bus_(std::move(bus)), out_(out), err_(err) {
    DockApi::registerTypes();
}

// Returns the reply, or nothing once the failure has been printed. `status` is written only on
// failure, so callers set it to 0 first.
std::optional<QDBusMessage> DockClient::call(const QString& method, const QVariantList& args,
                                             int& status) {
    if (!bus_.isConnected()) {
        err_ << "tenvo-dock: no session bus, so no dock to talk to\n";
        status = CommandLine::noDock;
        return std::nullopt;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        SessionBus::serviceName, SessionBus::objectPath, DockApi::interface, method);
    message.setArguments(args);
    // A command for a running dock does not start one.
    message.setAutoStartService(false);
    const QDBusMessage reply = bus_.call(message, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return reply;
    const QDBusError error(reply);
    // Without starting a program for the name, the bus says it has no owner.
    if (error.type() == QDBusError::ServiceUnknown ||
        error.name() == u"org.freedesktop.DBus.Error.NameHasNoOwner") {
        err_ << "tenvo-dock: Tenvo Dock is not running\n";
        status = CommandLine::noDock;
        return std::nullopt;
    }
    // What is left are errors from a call that found an owner for the name or failed on the way.
    switch (error.type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
        err_ << "tenvo-dock: the running dock did not answer within " << timeoutMs / 1000
             << " seconds\n";
        status = CommandLine::noDock;
        break;
    // The dock refused the input. Its message is shown without the error's name, and the status is
    // 2 rather than 1, so that scripts can tell bad input from no dock.
    case QDBusError::InvalidArgs:
        err_ << "tenvo-dock: " << error.message() << '\n';
        status = CommandLine::badInput;
        break;
    default:
        err_ << "tenvo-dock: " << error.name() << ": " << error.message() << '\n';
        status = CommandLine::noDock;
        break;
    }
    return std::nullopt;
}

// Expects a command that parse accepted. Replies other than the listing's are dropped, as success
// needs no output.
int DockClient::run(const CommandLine& command) {
    int status = 0;
    switch (command.action) {
    case CommandLine::Action::keep:
        call(QStringLiteral("Keep"), {absolute(command.operands), -1}, status);
        return status;
    case CommandLine::Action::remove:
        call(QStringLiteral("Remove"), {absolute(command.operands)}, status);
        return status;
    case CommandLine::Action::list:
        return list(command.json);
    case CommandLine::Action::reveal:
        call(QStringLiteral("Reveal"), {}, status);
        return status;
    case CommandLine::Action::search:
        // Safe to take the front, as parse refuses a search without text and joins the words into
        // one operand.
        call(QStringLiteral("Search"), {command.operands.front()}, status);
        return status;
    case CommandLine::Action::toggle:
        call(QStringLiteral("Toggle"), {}, status);
        return status;
    case CommandLine::Action::settings:
        call(QStringLiteral("OpenSettings"), {}, status);
        return status;
    // Actions that do not concern a running dock, such as help or version, are not sent.
    default:
        return CommandLine::badInput;
    }
}

int DockClient::list(bool json) {
    int status = 0;
    const std::optional<QDBusMessage> reply = call(QStringLiteral("List"), {}, status);
    if (!reply)
        return status;
    QList<DockApi::Item> items;
    // A reply without arguments counts as an empty dock: no lines in the plain form, an empty
    // array in JSON.
    if (!reply->arguments().isEmpty())
        reply->arguments().front().value<QDBusArgument>() >> items;
    if (!json) {
        // Groups and separators have no path of their own; scripts that need them read the JSON.
        for (const DockApi::Item& item : items)
            if (!item.path.isEmpty())
                out_ << item.path << '\n';
        return 0;
    }
    QJsonArray array;
    for (const DockApi::Item& item : items) {
        // Keys that do not apply are left out, not written empty: an item without a path that is
        // not a group has just its "kind". A group has "name" and "items" even when they are
        // empty.
        QJsonObject o{{QStringLiteral("kind"), item.kind}};
        if (!item.path.isEmpty())
            o.insert(QStringLiteral("path"), item.path);
        if (item.kind == u"group") {
            o.insert(QStringLiteral("name"), item.name);
            o.insert(QStringLiteral("items"), QJsonArray::fromStringList(item.items));
        }
        array.append(o);
    }
    // Indented output ends with a line break of its own, so none is added.
    out_ << QJsonDocument(array).toJson(QJsonDocument::Indented);
    return 0;
}
