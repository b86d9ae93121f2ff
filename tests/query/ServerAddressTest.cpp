// SPDX-License-Identifier: GPL-2.0-or-later
// The HOST[:PORT] argument of tallyhawk-query: its default port, and the exit code and message of
// each refusal. Where the text splits and which ports are taken is tested with the split itself,
// in tests/status.

#include "query/ServerAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerAddressTest, ReadsHostAndPortOrSaysWhatIsWrong)
{
    struct Case
    {
        std::string text;
        std::string host;
        unsigned port;
        ExitCode failure;
        std::string message;
    };
    const Case cases[] = {
        {"localhost", "localhost", 27500, ExitCode::Success, ""},
        {"10.0.0.1:27001", "10.0.0.1", 27001, ExitCode::Success, ""},
        {" qw://qw.example:28501/observe\n", "qw.example", 28501, ExitCode::Success, ""},
        {"qw://[::1]:27501", "::1", 27501, ExitCode::Success, ""},
        {"h:0", "", 0, ExitCode::PortOutOfRange, "port '0' is out of range (1 to 65535)"},
        {"h:27500x", "", 0, ExitCode::PortOutOfRange, "port '27500x' is out of range (1 to 65535)"},
        {"h:", "", 0, ExitCode::PortOutOfRange, "port '' is out of range (1 to 65535)"},
        {":27500", "", 0, ExitCode::Usage, "no host given in ':27500'"},
        {"[::1]:27501", "::1", 27501, ExitCode::Success, ""},
        {"[::1]", "::1", 27500, ExitCode::Success, ""},
        {"[fe80::1%lo]:27501", "fe80::1%lo", 27501, ExitCode::Success, ""},
        {"[qw.example]:27501", "qw.example", 27501, ExitCode::Success, ""},
        {"::1", "::1", 27500, ExitCode::Success, ""},
        {"2001:db8::5", "2001:db8::5", 27500, ExitCode::Success, ""},
        {"::ffff:127.0.0.1", "::ffff:127.0.0.1", 27500, ExitCode::Success, ""},
        {"[::1]:0", "", 0, ExitCode::PortOutOfRange, "port '0' is out of range (1 to 65535)"},
        {"[::1]:", "", 0, ExitCode::PortOutOfRange, "port '' is out of range (1 to 65535)"},
        {"[::1", "", 0, ExitCode::Usage, "no closing ']' in '[::1'"},
        {"[]:27500", "", 0, ExitCode::Usage, "no host given in '[]:27500'"},
        {"[::1]27500", "", 0, ExitCode::Usage, "'27500' after ']' in '[::1]27500' is not :PORT"},
        // Two colons or more without brackets: the whole text is the host, an IPv6 address, and
        // what looks like a port is part of it or makes it no address at all.
        {"::1:2759", "::1:2759", 27500, ExitCode::Success, ""},
        {"fe80::1%lo", "fe80::1%lo", 27500, ExitCode::Success, ""},
        {"fe80::1%1", "fe80::1%1", 27500, ExitCode::Success, ""},
        {"1:2:3:4:5:6:7:8:9", "", 0, ExitCode::Usage,
         "'1:2:3:4:5:6:7:8:9' is not a valid IPv6 address (a port needs brackets: [ADDRESS]:PORT)"},
        {"::1:27599", "", 0, ExitCode::Usage,
         "'::1:27599' is not a valid IPv6 address (a port needs brackets: [ADDRESS]:PORT)"},
        {"::1:99999", "", 0, ExitCode::Usage,
         "'::1:99999' is not a valid IPv6 address (a port needs brackets: [ADDRESS]:PORT)"},
        {":::", "", 0, ExitCode::Usage,
         "':::' is not a valid IPv6 address (a port needs brackets: [ADDRESS]:PORT)"},
        {"fe80::1%nosuchif0", "", 0, ExitCode::HostNotResolved,
         "no network interface 'nosuchif0' on this machine, in 'fe80::1%nosuchif0'"},
        {"fe80::1%", "", 0, ExitCode::HostNotResolved,
         "no network interface '' on this machine, in 'fe80::1%'"},
        {"2001:db8::1%lo", "", 0, ExitCode::Usage,
         "'2001:db8::1%lo' is not a valid IPv6 address: only a link-local address takes an "
         "interface name after '%'"},
        // In brackets, a host with a colon is an IPv6 address by the same check.
        {"[fe80::1%nosuchif0]:27501", "", 0, ExitCode::HostNotResolved,
         "no network interface 'nosuchif0' on this machine, in 'fe80::1%nosuchif0'"},
        {"[1:2:3:4:5:6:7:8:9]:27501", "", 0, ExitCode::Usage,
         "'1:2:3:4:5:6:7:8:9' is not a valid IPv6 address"},
        {"[::1:27599]", "", 0, ExitCode::Usage, "'::1:27599' is not a valid IPv6 address"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        const auto parsed = ParseServerAddress(test.text);
        if (test.failure == ExitCode::Success) {
            EXPECT_TRUE(parsed) << parsed.Error().message;
            if (parsed) {
                EXPECT_EQ(parsed->host, test.host);
                EXPECT_EQ(parsed->port, test.port);
            }
        } else {
            EXPECT_FALSE(parsed) << parsed->host << " port " << parsed->port;
            if (!parsed) {
                EXPECT_EQ(ToInt(parsed.Error().code), ToInt(test.failure));
                EXPECT_EQ(parsed.Error().message, test.message);
            }
        }
    }
}

TEST(ServerAddressTest, EndpointTextKeepsAnIpv6PortApart)
{
    EXPECT_EQ(EndpointText({"qw.example", 27500}), "qw.example:27500");
    EXPECT_EQ(EndpointText({"::1", 27501}), "[::1]:27501");
    // What the text shows reads back as the same address.
    const auto parsed = ParseServerAddress(EndpointText({"fe80::1%lo", 27502}));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->host, "fe80::1%lo");
    EXPECT_EQ(parsed->port, 27502);
}

} // namespace
