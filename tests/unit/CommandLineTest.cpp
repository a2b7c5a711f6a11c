/*
 * Runs argument lists, without the program name, through CommandLine::parse and checks the action,
 * the operands and the JSON flag, or the exact error text. Accepted and refused lines have
 * separate tables; a refused line has the action invalid and says why in error. The last test
 * looks for the commands and exit statuses in the usage text.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, EachCommandLineGetsItsActionAndOperands) {
    // Help wins over a command when it comes before "--"; after that, words are operands, even
    // -odd and --help. A lone "-" is an operand too, not an option. The words of a search are
    // joined by a space into one operand, while keep has one operand per path.
    struct Case {
        QStringList args;
        Action action;
        QStringList operands;
        bool json;
    } cases[] = {
        {{}, Action::runDock, {}, false},
        {{"--help"}, Action::help, {}, false},
        {{"-h"}, Action::help, {}, false},
        {{"keep", "--help"}, Action::help, {}, false},
        {{"--version"}, Action::version, {}, false},
        {{"--remove-login-item"}, Action::removeLoginItem, {}, false},
        {{"keep", "/a", "b c"}, Action::keep, {"/a", "b c"}, false},
        {{"keep", "--", "-odd", "--help"}, Action::keep, {"-odd", "--help"}, false},
        {{"keep", "-"}, Action::keep, {"-"}, false},
        {{"remove", "/a"}, Action::remove, {"/a"}, false},
        {{"list"}, Action::list, {}, false},
        {{"list", "--json"}, Action::list, {}, true},
        {{"reveal"}, Action::reveal, {}, false},
        {{"settings"}, Action::settings, {}, false},
        {{"toggle"}, Action::toggle, {}, false},
        {{"search", "two", "words"}, Action::search, {"two words"}, false},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = CommandLine::parse(c.args);
        const std::string args = c.args.join(' ').toStdString();
        // The parse error is printed as well, since it tells why a line meant to pass was refused.
        EXPECT_EQ(parsed.action, c.action) << args << ": " << parsed.error.toStdString();
        EXPECT_EQ(parsed.operands, c.operands) << args;
        EXPECT_EQ(parsed.json, c.json) << args;
    }
}

TEST(CommandLineTest, BadInputIsRefusedSayingWhat) {
    // An option is judged by its command: --json suits list but not keep. A blank search text is
    // refused like a missing one.
    struct Case {
        QStringList args;
        QString error;
    } cases[] = {
        {{"--bogus"}, "unknown option: --bogus"},
        {{"-x"}, "unknown option: -x"},
        {{"frobnicate"}, "unknown command: frobnicate"},
        {{"keep"}, "keep needs a path"},
        {{"remove"}, "remove needs a path"},
        {{"keep", "--json", "/a"}, "unknown option for keep: --json"},
        {{"list", "/a"}, "list takes no argument: /a"},
        {{"reveal", "now"}, "reveal takes no argument: now"},
        {{"search"}, "search needs a text"},
        {{"search", " "}, "search needs a text"},
        {{"--version", "x"}, "--version takes no argument"},
        {{"--remove-login-item", "x"}, "--remove-login-item takes no argument"},
        // An option after "--" is an operand, help included.
        {{"list", "--", "--help"}, "list takes no argument: --help"},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = CommandLine::parse(c.args);
        EXPECT_EQ(parsed.action, Action::invalid) << c.args.join(' ').toStdString();
        EXPECT_EQ(parsed.error, c.error) << c.args.join(' ').toStdString();
    }
}

TEST(CommandLineTest, TheUsageNamesEveryCommandAndTheExitStatuses) {
    // The entries must appear letter for letter, so rewording the usage means changing the list. A
    // new command goes unchecked until it is added here.
    const QString usage = CommandLine::usage();
    for (const char* word :
         {"--help", "--version", "--remove-login-item", "keep PATH", "remove PATH", "list [--json]",
          "reveal", "search TEXT", "settings", "toggle", "1 no dock is running, 2 bad input"})
        EXPECT_TRUE(usage.contains(QLatin1String(word))) << word;
}

} // namespace
