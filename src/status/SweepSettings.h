// SPDX-License-Identifier: GPL-2.0-or-later
// What a sweep of many servers asks and how: the request, the pace, the window, the requests per
// server, the limits. Plain data with the defaults and why they are what they are.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

// What a sweep asks, and so how a server's datagrams make its reply.
enum class SweepQuery
{
    Status,         // kStatusRequest; the datagrams joined by ReplyCollector
    ExtendedStatus, // kExtendedStatusRequest; the same
    MasterList,     // kMasterListRequest; the first list reply, one datagram, as it came
};

// The pace: one request a millisecond, 1000 a second. The requests themselves are tiny (11
// bytes; about 0.4 Mbit/s with their headers); what a link must carry is the replies, and those
// the window below bounds: at most kSweepWindow requests await a reply at once, so at most that
// many replies (1 to 2 KiB each, some 200 KiB) are on their way together however fast the
// requests go. The QuakeWorld network's few hundred servers are then asked within half a
// second, where qstat's 5 ms spacing takes two and ezQuake's 100 a second four.
inline constexpr std::chrono::microseconds kSweepSendInterval{1000};
// A caller that wakes late may send this many at once to catch up, and never more.
inline constexpr std::size_t kSweepBurst = 4;
// At most this many requests await their reply within their timeout, which bounds the replies
// that can arrive at once: 128 of 1 to 2 KiB are about what Linux's default receive buffer holds
// (208 KiB) while the reader is busy elsewhere.
inline constexpr std::size_t kSweepWindow = 128;
// Requests per server: the first and two more.
inline constexpr int kSweepAttempts = 3;
// All reply text kept at once: a typical reply is 1 to 3 KiB, so this holds some twenty thousand
// servers' replies, while servers that each send the full 64 KiB cannot take more.
inline constexpr std::size_t kSweepTextBudget = std::size_t{64} << 20;

struct ServerSweepSettings
{
    SweepQuery query = SweepQuery::Status;
    std::chrono::microseconds sendInterval = kSweepSendInterval; // zero: no pacing
    std::size_t window = kSweepWindow;                           // at least 1
    int attempts = kSweepAttempts;                               // at least 1
    std::optional<std::chrono::milliseconds> timeLimit{};        // the whole sweep, from Start
    std::size_t textBudget = kSweepTextBudget;
};
