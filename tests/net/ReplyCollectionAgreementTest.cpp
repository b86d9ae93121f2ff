// SPDX-License-Identifier: GPL-2.0-or-later
// One collection rule, two users: the same datagram sequences fed to status/ReplyCollector
// (without the fence, as the window uses it) and to the window's query socket from a scripted
// peer on loopback give the same reply text.
#include "QuerySocketFixture.h"
#include "status/ReplyCollector.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

struct AgreementCase
{
    const char* name;
    std::vector<std::string> datagrams;
    std::string text; // the reply text both collect
};

const std::string kHeader(kPrintHeader);
const std::string kFull(kMaxDatagramBytes, 'f');
// A first datagram the server cut for lack of room: its text reaches the threshold.
const std::string kCut = kHeader + "\\map\\dm3\n" + std::string(kContinuationThreshold, 'p');

std::vector<std::string> Flood()
{
    return std::vector<std::string>(kMaxReplyTextBytes / kMaxDatagramBytes + 2, kFull);
}

const AgreementCase kCases[] = {
    {"OneDatagramEndingInANewline",
     {kHeader + "\\hostname\\Arena\n"},
     kHeader + "\\hostname\\Arena\n"},
    // The second datagram's print header is dropped; the newline after it ends the reply.
    {"ACutReplyAndItsRest", {kCut, kHeader + "me\" \"\" 0 0\n"}, kCut + "me\" \"\" 0 0\n"},
    // Nothing after the completing datagram joins: a duplicate, then another answer.
    {"WhatFollowsACompleteReply",
     {kHeader + "\\a\\1\n", kHeader + "\\a\\1\n", kHeader + "\\b\\2\n"},
     kHeader + "\\a\\1\n"},
    // Each datagram up to its first zero byte; without a final newline the quiet period ends it.
    {"ZeroBytesCutTheirDatagrams",
     {std::string("ab\0cd", 5), std::string("\0ef", 3), "gh"},
     "abgh"},
    // Without the fence a lone 'l' is reply text, not an acknowledgement.
    {"AnAcknowledgementIsText", {"l", "l\n"}, "ll\n"},
    {"AFloodStopsAtTheCap", Flood(), std::string(kMaxReplyTextBytes, 'f')},
};

void PrintTo(const AgreementCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

// The rule alone: datagrams a millisecond apart, until it calls the reply complete; a reply it
// still waits on at the end is ended by its quiet period with the text so far.
std::string CollectedByTheRule(const std::vector<std::string>& datagrams)
{
    const ReplyCollector::Clock::time_point sent{};
    ReplyCollector collector(ReplyFence::None, sent, sent + std::chrono::seconds(5));
    auto arrived = sent;
    for (const std::string& datagram : datagrams) {
        arrived += std::chrono::milliseconds(1);
        if (!collector.Take(datagram, arrived))
            break;
    }
    return collector.Text();
}

class ReplyCollectionAgreementTest : public QuerySocketTest,
                                     public testing::WithParamInterface<AgreementCase>
{};

TEST_P(ReplyCollectionAgreementTest, TheRuleAndTheWindowsSocketCollectTheSameText)
{
    const AgreementCase& testCase = GetParam();
    EXPECT_EQ(CollectedByTheRule(testCase.datagrams), testCase.text);

    StartQueryAndSettle();
    for (const std::string& datagram : testCase.datagrams)
        ReplyFromPeer(datagram);
    ASSERT_TRUE(RunUntil([&] { return owner.Has(SE_WAITING); }));
    EXPECT_THAT(owner.Steps(), ElementsAre(Step{SE_RECEIVED, 0}, Step{SE_WAITING, 0}));
    EXPECT_EQ(owner.reports.front().text, testCase.text);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ReplyCollectionAgreementTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
