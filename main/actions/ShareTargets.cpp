/*
 * Works out where files can be sent and prepares the words and arguments for it. A fixed table
 * names the applications that take files by paste, and installed() narrows it to those the
 * workspace knows. services() instead returns programs with their argument lists ready to run.
 * Nothing is started here; that is left to the caller.
 */
#include "actions/ShareTargets.h"

#include <QUrl>

const std::vector<ShareTargets::Target>& ShareTargets::targets() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order here is the order installed() returns.
    static const std::vector<Target> all{
        {QStringLiteral("WhatsApp"),
         {QStringLiteral("net.whatsapp.WhatsApp"),
          QStringLiteral("com.github.eneshecan.WhatsAppForLinux"),
          QStringLiteral("whatsapp-for-linux"), QStringLiteral("com.rtosta.zapzap")},
         QStringLiteral("File copied - choose a chat in WhatsApp and press Ctrl+V"),
         false},
        {QStringLiteral("Outlook"),
         {QStringLiteral("com.microsoft.Outlook"), QStringLiteral("outlook-for-linux"),
          QStringLiteral("com.github.julian_alarcon.prospect-mail"),
          QStringLiteral("prospect-mail")},
         QStringLiteral("File copied - click in the new email and press Ctrl+V to attach it"),
         true},
        {QStringLiteral("Pellum"),
         {QStringLiteral("com.mervane.pellum"), QStringLiteral("pellum")},
         QStringLiteral("File copied - choose a chat in Pellum and press Ctrl+V"),
         false},
    };
    return all;
}

std::vector<ShareTargets::Found> ShareTargets::installed(const Workspace& workspace) {
    std::vector<Found> found;
    for (const Target& t : targets()) {
        // The first id that is found wins and ends the search, so an application present under two
        // ids is listed once.
        for (const QString& id : t.ids) {
            if (std::optional<Workspace::App> app = workspace.app(id)) {
                found.push_back({t, std::move(*app)});
                break;
            }
        }
    }
    return found;
}

std::vector<ShareTargets::Service> ShareTargets::services(const Workspace& workspace,
                                                          const QStringList& paths) {
    std::vector<Service> out;
    // Both are needed: xdg-email only passes the message on to the mail client that handles
    // mailto.
    if (workspace.hasProgram(QStringLiteral("xdg-email")) &&
        workspace.schemeHandler(QStringLiteral("mailto"))) {
        QStringList args;
        // The option is repeated before each path: files a and b give --attach a --attach b. The
        // Bluetooth sender below takes the bare paths.
        for (const QString& p : paths)
            args << QStringLiteral("--attach") << p;
        out.push_back({QStringLiteral("Email"), QStringLiteral("mail-message-new"),
                       QStringLiteral("xdg-email"), args});
    }
    if (workspace.hasProgram(QStringLiteral("bluetooth-sendto")))
        out.push_back({QStringLiteral("Send via Bluetooth"), QStringLiteral("bluetooth"),
                       QStringLiteral("bluetooth-sendto"), paths});
    return out;
}

QString ShareTargets::subject(const Workspace& workspace, const QStringList& paths) {
    // Two paths give "2 files", and an empty list gives "0 files".
    return paths.size() == 1 ? workspace.displayName(paths.front())
                             : QString::number(paths.size()) + " files";
}

QString ShareTargets::mailto(const QString& subject) {
    // Encoding keeps characters with a meaning in a URL inside the subject: "R&D plan" becomes
    // "R%26D%20plan", where a bare & would begin another field. The encoded bytes are plain ASCII,
    // so fromLatin1 loses nothing.
    return "mailto:?subject=" + QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

QString ShareTargets::copyTitle(int count) {
    return count == 1 ? QStringLiteral("Copy File") : "Copy " + QString::number(count) + " Files";
}
