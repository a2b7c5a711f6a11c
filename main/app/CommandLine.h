#pragma once

#include <QString>
#include <QStringList>

// The program's command line: no argument runs the dock; options print something and exit;
// sub-commands ask a running dock to do something through its scripting interface.
class CommandLine {
public:
    enum class Action {
        runDock,
        help,
        version,
        removeLoginItem,
        keep,
        remove,
        list,
        reveal,
        search,
        settings,
        toggle,
        // Bad input: `error` says why; the usage goes to standard error, the exit status is 2.
        invalid,
    };

    Action action = Action::runDock;
    // The sub-command's operands: paths for keep and remove, the text for search.
    QStringList operands;
    // `list --json`.
    bool json = false;
    QString error;

    // `args` without the program's name.
    static CommandLine parse(const QStringList& args);
    static QString usage();
    // The exit status of a sub-command whose input was refused.
    static constexpr int badInput = 2;
    // The exit status when no dock runs (or it did not answer).
    static constexpr int noDock = 1;
};
