// SPDX-License-Identifier: GPL-2.0-or-later
// QueryPortFeature: "Query From Port 27000", a check entry of the window menu. Checked, as the
// window is built, each query leaves local port 27000; unchecked (the choice kept), each leaves a
// free port of the system's choosing, so that two windows, or a window and another program,
// never clash over it. The change takes effect at the next query. GUI thread only.
#pragma once

#include "ui/features/FeatureOwner.h"

class QueryPortFeature
{
public:
    // `owner` outlives the feature.
    explicit QueryPortFeature(const FeatureOwner& owner) : owner(owner) {}

    bool FromPort27000() const;
    // The menu entry: switches between port 27000 and a free port, and keeps the choice.
    void Toggle();

private:
    const FeatureOwner& owner;
};
