// SPDX-License-Identifier: GPL-2.0-or-later
// RFC 6298, section 2, with its gains alpha = 1/8 and beta = 1/4 and K = 4. The clock
// granularity term is left out: the steady clock counts nanoseconds, far below the floor.
#include "status/RoundTripEstimator.h"

#include <algorithm>

void RoundTripEstimator::AddSample(std::chrono::microseconds roundTrip)
{
    roundTrip = std::max(roundTrip, std::chrono::microseconds{0});
    if (samples++ == 0) {
        smoothed = roundTrip;
        variation = roundTrip / 2;
        return;
    }
    const std::chrono::microseconds error =
        smoothed > roundTrip ? smoothed - roundTrip : roundTrip - smoothed;
    variation = (variation * 3 + error) / 4;
    smoothed = (smoothed * 7 + roundTrip) / 8;
}

std::chrono::microseconds RoundTripEstimator::RetryTimeout() const
{
    if (samples == 0)
        return kInitialRetryTimeout;
    return std::clamp(smoothed + variation * 4, kRetryTimeoutFloor, kRetryTimeoutCeiling);
}

std::optional<std::chrono::microseconds> RoundTripEstimator::SmoothedRoundTrip() const
{
    if (samples == 0)
        return std::nullopt;
    return smoothed;
}
