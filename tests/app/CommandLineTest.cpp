// SPDX-License-Identifier: GPL-2.0-or-later
// The window's command line: the forms it takes, the forms it refuses, Qt's own options handed
// to Qt, and help and version text printed without a window (the programs run with no display at
// all). Where HOST[:PORT] splits and which ports it takes is tested with the split, in
// tests/status.
#include "app/CommandLine.h"

#include "ChildProcess.h"
#include "res/Version.h"

#include <gtest/gtest.h>

namespace {

struct AcceptedCase
{
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> host;
    std::optional<std::uint16_t> port;
    bool watch;
};

// A process without a display or a chosen Qt platform: opening a window would fail.
std::vector<std::string> WithoutDisplay(std::vector<std::string> command)
{
    // env -u removes each named variable before it runs the rest of the line, so Qt finds no X11
    // display, no Wayland display and no forced platform. The command is appended after these
    // seven words, and a leading NAME=value word in it is set by env after the removals.
    std::vector<std::string> argv{"/usr/bin/env",    "-u", "DISPLAY",        "-u",
                                  "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

} // namespace

TEST(MonitorCommandLine, AcceptedFormsFillHostPortAndWatch)
{
    const AcceptedCase cases[] = {
        {"nothing", {}, std::nullopt, std::nullopt, false},
        // A server without a port is on the servers' usual port, 27500.
        {"host only", {"10.0.0.1"}, "10.0.0.1", 27500, false},
        {"host and port", {"10.0.0.1:27500"}, "10.0.0.1", 27500, false},
        {"server then watch", {"127.0.0.1:28001", "--watch"}, "127.0.0.1", 28001, true},
        {"watch then server", {"--watch", "qw.example:1"}, "qw.example", 1, true},
        {"watch alone", {"--watch"}, std::nullopt, std::nullopt, true},
        {"15-character host", {"123.123.123.123:65535"}, "123.123.123.123", 65535, false},
        // Names of any length, links and blanks, as server lists and chats hand them out.
        {"long name",
         {"someserver.quakeworld.nu:28501", "--watch"},
         "someserver.quakeworld.nu",
         28501,
         true},
        {"qw:// link with a command",
         {"qw://Qw.Example:28000/observe"},
         "qw.example",
         28000,
         false},
        {"blanks around", {" 10.0.0.1:27501\n"}, "10.0.0.1", 27501, false},
        // Qt's own options, with one dash or two, are passed over: QApplication takes them.
        {"style and value", {"-style", "Fusion", "h:27500", "--watch"}, "h", 27500, true},
        {"platform and value", {"h:27500", "-platform", "offscreen", "--watch"}, "h", 27500, true},
        {"reverse", {"--watch", "-reverse", "h:27500"}, "h", 27500, true},
        {"style after an equals sign", {"-style=Fusion", "h"}, "h", 27500, false},
        {"two dashes", {"--style", "Fusion", "--reverse", "h"}, "h", 27500, false},
        {"title --watch is Qt's", {"-qwindowtitle", "--watch"}, std::nullopt, std::nullopt, false},
        {"X11 display", {"-display", ":1", "h"}, "h", 27500, false},
    };
    for (const AcceptedCase& test : cases) {
        // SCOPED_TRACE labels every failure below with the case's name, because the same
        // assertions run for every row.
        SCOPED_TRACE(test.name);
        auto result = ParseMonitorCommandLine(test.arguments);
        // ASSERT stops this case before the result is dereferenced on failure, and it prints the
        // parser's own refusal text.
        ASSERT_TRUE(result) << result.Error().output;
        // server is optional, so it is mapped to an optional host and port; then a single
        // EXPECT_EQ covers both a missing server and a wrong value.
        EXPECT_EQ(result->server ? std::optional(result->server->host) : std::nullopt, test.host);
        EXPECT_EQ(result->server ? std::optional(result->server->port) : std::nullopt, test.port);
        EXPECT_EQ(result->watch, test.watch);
    }
}

TEST(MonitorCommandLine, RefusedFormsSayWhyAndExitWithStatus2)
{
    // A reason only needs to be a fragment of the output. For example, a second server word
    // ("one", "two") is refused by naming the extra word. Also, -platform=offscreen is refused
    // here, while -style=Fusion is accepted among the accepted forms.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{":27500"}, "The server has no host: :27500"},
        {{"host:0"}, "The port is not a number from 1 to 65535: 0"},
        {{""}, "Enter a server"},
        {{"[::1]:27500"}, "IPv6 address. tallyhawk-query asks IPv6 servers."},
        {{"bad host:27500"}, "is not a server's name or address"},
        {{"--bogus"}, "--bogus"},
        {{"one", "two"}, "two"},
        {{"-bogus"}, "-bogus"},
        {{"-style"}, "-style needs a value"},
        {{"h", "-platform"}, "-platform needs a value"},
        {{"-platform=offscreen"}, "-platform=offscreen"},
        {{"-reverse=yes"}, "-reverse=yes"},
        {{"--alert", "joins"}, "--alert 'joins' is not an event"},
        {{"--alert", "players=65"}, "from 1 to 64"},
        {{"--alert"}, "--alert"},
        {{"--team-mode", "colour"}, "--team-mode: colour not in {color,skin,team}"},
        {{"--team-mode"}, "--team-mode"},
    };
    for (const auto& [arguments, reason] : cases) {
        SCOPED_TRACE(arguments.front());
        auto result = ParseMonitorCommandLine(arguments);
        ASSERT_FALSE(result);
        const CommandLineExit& exit = result.Error();
        EXPECT_EQ(exit.status, 2);
        // find checks for the reason anywhere in the output, so the wording around it is free to
        // change.
        EXPECT_NE(exit.output.find(reason), std::string::npos) << exit.output;
        // rfind with a start position of 0 can only match at the very beginning, which makes this
        // a starts-with test for the program's name prefix.
        EXPECT_EQ(exit.output.rfind("tallyhawk: ", 0), 0u) << exit.output;
    }
}

TEST(MonitorCommandLine, AlertsAreChosenOnlyWhenGiven)
{
    // The third case shows how repeated alerts are merged. The second "join" adds nothing, and
    // players=3 replaces players=2 in the place that players first took, which gives {"join",
    // "players=3"}.
    const std::pair<std::vector<std::string>, std::optional<std::vector<std::string>>> cases[] = {
        {{"h:27500", "--watch"}, std::nullopt},
        {{"--alert", "players=4", "h", "--alert", "match-start", "--watch"},
         std::vector<std::string>{"players=4", "match-start"}},
        {{"--alert", "join", "--alert", "join", "--alert", "players=2", "--alert", "players=3"},
         std::vector<std::string>{"join", "players=3"}},
    };
    for (const auto& [arguments, names] : cases) {
        SCOPED_TRACE(arguments.front());
        auto result = ParseMonitorCommandLine(arguments);
        ASSERT_TRUE(result) << result.Error().output;
        // has_value is compared on its own first, so a line with no --alert (nullopt) stays
        // distinct from any chosen set.
        ASSERT_EQ(result->alerts.has_value(), names.has_value());
        if (names) {
            EXPECT_EQ(result->alerts->Names(), *names);
        }
    }
}

TEST(MonitorCommandLine, MatchBarAndAnyPortAreForTheRunOnlyWhenGiven)
{
    // Each flag is false when it is absent and true when it is given anywhere, before or after the
    // server.
    EXPECT_FALSE(ParseMonitorCommandLine({"h:27500", "--watch"})->matchBar);
    EXPECT_TRUE(ParseMonitorCommandLine({"--match-bar", "h:27500"})->matchBar);
    EXPECT_FALSE(ParseMonitorCommandLine({"h:27500", "--watch"})->anyPort);
    EXPECT_TRUE(ParseMonitorCommandLine({"h:27500", "--any-port", "--watch"})->anyPort);
}

TEST(MonitorCommandLine, TeamModeIsChosenOnlyWhenGiven)
{
    // The last case shows that the NAME=VALUE form is also accepted for --team-mode, and that no
    // server is needed alongside it.
    const std::pair<std::vector<std::string>, std::optional<TeamMode>> cases[] = {
        {{"h:27500", "--watch"}, std::nullopt},
        {{"--team-mode", "team", "h:27500"}, TeamMode::Team},
        {{"h", "--team-mode", "color", "--watch"}, TeamMode::Color},
        {{"--team-mode=skin"}, TeamMode::Skin},
    };
    for (const auto& [arguments, mode] : cases) {
        SCOPED_TRACE(arguments.front());
        auto result = ParseMonitorCommandLine(arguments);
        ASSERT_TRUE(result) << result.Error().output;
        EXPECT_EQ(result->teamMode, mode);
    }
}

TEST(MonitorCommandLine, HelpAndVersionNeedNoDisplay)
{
    // Qt's options beside --help do not make Qt start first.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-style", "Fusion", "-reverse", "--help"}}) {
        SCOPED_TRACE(arguments.front());
        // The built program runs as a child process with the arguments appended, so its exit code
        // and its two output streams are seen as a user would see them.
        std::vector<std::string> command{TALLYHAWK_PATH};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // With no display available, a pass shows that help is printed before any window or Qt
        // platform is started.
        ProcessResult help = RunProcess(WithoutDisplay(command));
        EXPECT_EQ(help.exitCode, 0) << help.err;
        EXPECT_NE(help.out.find("Usage: tallyhawk [OPTIONS] [server]"), std::string::npos);
        EXPECT_NE(help.out.find("--watch"), std::string::npos);
    }

    // 99999 is past the port range, so its refusal names the top port. -bogus is an unknown
    // single-dash option.
    const std::pair<const char*, const char*> refusals[] = {{"host:99999", "65535"},
                                                            {"-bogus", "-bogus"}};
    for (const auto& [argument, reason] : refusals) {
        SCOPED_TRACE(argument);
        ProcessResult refused = RunProcess(WithoutDisplay({TALLYHAWK_PATH, argument}));
        EXPECT_EQ(refused.exitCode, 2);
        // A refusal writes nothing to standard output; the reason goes to standard error, and the
        // exit code is 2.
        EXPECT_TRUE(refused.out.empty());
        EXPECT_NE(refused.err.find(reason), std::string::npos) << refused.err;
    }
}

TEST(MonitorCommandLine, WithoutADisplayTheProgramSaysSoAndEndsWithItsOwnStatus)
{
    struct NoDisplayCase
    {
        const char* name;
        std::vector<std::string> command;
        const char* reason;
    };
    // The third case unsets DISPLAY and then has env set it to a display that nothing serves. This
    // separates "no display was found" from "the display could not be opened", and both end with
    // exit code 3.
    const NoDisplayCase cases[] = {
        {"the default platform", WithoutDisplay({TALLYHAWK_PATH}), "no display was found"},
        {"X11 asked for, with a server to watch",
         WithoutDisplay({TALLYHAWK_PATH, "-platform", "xcb", "127.0.0.1:27500", "--watch"}),
         "no display was found"},
        {"a display named that does not exist",
         WithoutDisplay({"DISPLAY=:4242", TALLYHAWK_PATH, "-platform", "xcb"}),
         "the display could not be opened"},
    };
    for (const auto& [name, command, reason] : cases) {
        SCOPED_TRACE(name);
        ProcessResult started = RunProcess(command);
        EXPECT_EQ(started.exitCode, 3) << started.err;
        EXPECT_NE(started.err.find(std::string("tallyhawk: ") + reason), std::string::npos)
            << started.err;
        // Each of these failures points to the query program as the way to read standings without
        // a window, and none of them tells the user to reinstall.
        EXPECT_NE(started.err.find("tallyhawk-query shows the standings"), std::string::npos);
        EXPECT_EQ(started.err.find("Reinstalling"), std::string::npos) << started.err;
    }
}

TEST(ProgramVersions, EveryProgramPrintsTheOneVersion)
{
    for (const char* program : {TALLYHAWK_PATH, TALLYHAWK_QUERY_PATH, TALLYHAWK_DEMO_SERVER_PATH}) {
        SCOPED_TRACE(program);
        ProcessResult version = RunProcess(WithoutDisplay({program, "--version"}));
        EXPECT_EQ(version.exitCode, 0) << version.err;
        // The expected name is everything after the last slash, so "/a/b/prog" gives "prog". A
        // path with no slash makes rfind return npos, and npos + 1 wraps to 0, which keeps the
        // whole string.
        std::string name = std::string(program).substr(std::string(program).rfind('/') + 1);
        // All three programs must print exactly "NAME VERSION\n" using the same display version.
        EXPECT_EQ(version.out, name + " " + kDisplayVersion + "\n");
    }
    // The display and numeric version strings are pinned here as literals.
    EXPECT_STREQ(kDisplayVersion, "1.1 beta");
    EXPECT_STREQ(kNumericVersion, "0.8.1.0");
}
