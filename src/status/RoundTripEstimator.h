// SPDX-License-Identifier: GPL-2.0-or-later
// The retry timeout of a sweep, derived from the round trips it has seen as TCP derives its own
// (RFC 6298): a smoothed round trip and its variation, the timeout their sum with four times the
// variation, held between a floor and a ceiling. Pure arithmetic, fed by the sweep.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

// Before any round trip is seen: RFC 6298's one second, which also covers any server one can
// still play on, so the first requests of a sweep are not sent twice for being far.
inline constexpr std::chrono::microseconds kInitialRetryTimeout{1'000'000};
// Linux TCP's own minimum. Near servers answer in tens of milliseconds, so their timeout comes
// to this floor; a sweep sends three requests, and a reply to any of them counts, so a server
// is heard up to three floors (600 ms) after its first request even among near ones.
inline constexpr std::chrono::microseconds kRetryTimeoutFloor{200'000};
// A server whose reply takes longer than a second is no place to play; with three requests a
// silent server is given up within three seconds whatever the round trips seen.
inline constexpr std::chrono::microseconds kRetryTimeoutCeiling{1'000'000};

class RoundTripEstimator
{
public:
    // One round trip of a request that was sent once (Karn's rule: the caller gives none for a
    // reply that may answer a request sent again).
    void AddSample(std::chrono::microseconds roundTrip);

    // How long to wait for a reply before sending the request again.
    std::chrono::microseconds RetryTimeout() const;

    // Nothing before the first sample.
    std::optional<std::chrono::microseconds> SmoothedRoundTrip() const;
    std::size_t Samples() const { return samples; }

private:
    std::chrono::microseconds smoothed{};
    std::chrono::microseconds variation{};
    std::size_t samples = 0;
};
