// SPDX-License-Identifier: GPL-2.0-or-later
#include "report/AnsweredReply.h"

#include <utility>

AnsweredReply ReadAnsweredReply(std::string_view replyText, const ReplyReading& reading,
                                std::string server, std::chrono::system_clock::time_point time)
{
    // The reading's team mode, texts and layout are copied into the answer, so every output can
    // tell how its standings were read.
    return AnsweredReply{
        ReadReplyStandings(replyText, reading.teamMode, reading.teamTexts, reading.layout),
        reading.teamMode,
        reading.teamTexts,
        reading.layout,
        std::move(server),
        time,
    };
}
