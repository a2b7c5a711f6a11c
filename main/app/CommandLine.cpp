/*
 * Turns the program's arguments into one CommandLine value, without touching the bus or the disk.
 * Parsing looks for a help request first, then for the options that stand alone, and last finds
 * the first argument in a table of sub-commands, whose limits decide how the rest is read. Bad
 * input comes back as the invalid action with its message in `error`, so the result can be used
 * only after looking at `action`.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>

namespace {

// One row of the sub-command table. The operand limits are checked once the whole line has been
// read, so an unknown option is reported before a wrong number of operands.
struct SubCommand {
    const char* name;
    CommandLine::Action action;
    // How many operands it takes; -1 for any number from `minOperands` on.
    int minOperands;
    int maxOperands;
    bool takesJson;
};

// The array's size has to follow the rows: with a row too few, the last entry would have a null
// name and still take part in the lookup.
constexpr std::array<SubCommand, 7> subCommands{{
    {"keep", CommandLine::Action::keep, 1, -1, false},
    {"remove", CommandLine::Action::remove, 1, -1, false},
    {"list", CommandLine::Action::list, 0, 0, true},
    {"reveal", CommandLine::Action::reveal, 0, 0, false},
    {"search", CommandLine::Action::search, 1, -1, false},
    {"settings", CommandLine::Action::settings, 0, 0, false},
    {"toggle", CommandLine::Action::toggle, 0, 0, false},
}};

// Starts from a fresh value, so operands or flags gathered before the mistake do not reach the
// caller.
CommandLine invalid(const QString& why) {
    CommandLine c;
    c.action = CommandLine::Action::invalid;
    c.error = why;
    return c;
}

} // namespace

// Written by hand, not built from the table: a change to `subCommands`, `noDock` or `badInput`
// must be repeated here.
QString CommandLine::usage() {
    return QStringLiteral("Usage: tenvo-dock [OPTION]\n"
                          "       tenvo-dock COMMAND [ARGUMENT...]\n"
                          "\n"
                          "Without arguments, starts the dock (or brings up the one that runs).\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help             show this help and exit\n"
                          "  --version              show the version and exit\n"
                          "  --remove-login-item    remove the autostart entry and exit\n"
                          "\n"
                          "Commands (they talk to the running dock):\n"
                          "  keep PATH...           keep files or folders at the end of the dock\n"
                          "  remove PATH...         remove kept files or folders from the dock\n"
                          "  list [--json]          list the kept items, one path a line\n"
                          "  reveal                 show the dock\n"
                          "  search TEXT            search everything in the dock for TEXT\n"
                          "  settings               open the settings window\n"
                          "  toggle                 bring the dock in with the keyboard in its\n"
                          "                         search field, or let it go (the shortcut)\n"
                          "\n"
                          "Exit status: 0 done, 1 no dock is running, 2 bad input.\n");
}

CommandLine CommandLine::parse(const QStringList& args) {
    CommandLine c;
    if (args.isEmpty())
        return c;
    // Help wins wherever it is asked for, so that "tenvo-dock keep --help" explains.
    bool endOfOptions = false;
    // "keep -- --help" keeps a file named "--help", since nothing after "--" counts as an option.
    for (const QString& a : args) {
        if (a == u"--")
            endOfOptions = true;
        if (!endOfOptions && (a == u"-h" || a == u"--help")) {
            c.action = Action::help;
            return c;
        }
    }
    const QString& first = args.front();
    if (first == u"--version" || first == u"--remove-login-item") {
        if (args.size() > 1)
            return invalid(QStringLiteral("%1 takes no argument").arg(first));
        c.action = first == u"--version" ? Action::version : Action::removeLoginItem;
        return c;
    }
    // A lone "-" or "--" in first place ends here too.
    if (first.startsWith(u'-'))
        return invalid(QStringLiteral("unknown option: %1").arg(first));
    const auto* sub =
        std::find_if(subCommands.begin(), subCommands.end(),
                     [&](const SubCommand& s) { return first == QLatin1String(s.name); });
    if (sub == subCommands.end())
        return invalid(QStringLiteral("unknown command: %1").arg(first));
    c.action = sub->action;
    // The help scan may have left this set. Without the reset, "keep -a -- b" would take "-a" as a
    // path instead of refusing it.
    endOfOptions = false;
    for (const QString& a : args.mid(1)) {
        if (!endOfOptions && a == u"--") {
            endOfOptions = true;
        } else if (!endOfOptions && sub->takesJson && a == u"--json") {
            c.json = true;
        } else if (!endOfOptions && a.startsWith(u'-') && a.size() > 1) {
            // A lone "-" is an operand. Both values go into one arg() call, so a "%2" typed by the
            // user is not taken for a placeholder.
            return invalid(QStringLiteral("unknown option for %1: %2").arg(first, a));
        } else {
            c.operands << a;
        }
    }
    if (c.operands.size() < sub->minOperands)
        return invalid(QStringLiteral("%1 needs %2")
                           .arg(first, c.action == Action::search ? QStringLiteral("a text")
                                                                  : QStringLiteral("a path")));
    // "list a" has one operand against a maximum of 0 and is refused; -1 skips the check.
    if (sub->maxOperands >= 0 && c.operands.size() > sub->maxOperands)
        return invalid(QStringLiteral("%1 takes no argument: %2").arg(first, c.operands.front()));
    if (c.action == Action::search) {
        // The words become one operand: "search tax 2020" gives "tax 2020". The client sends just
        // the first operand, so it relies on this.
        c.operands = QStringList{c.operands.join(u' ')};
        if (c.operands.front().trimmed().isEmpty())
            return invalid(QStringLiteral("search needs a text"));
    }
    return c;
}
