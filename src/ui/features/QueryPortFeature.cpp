// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/features/QueryPortFeature.h"

#include "status/StatusWireFormat.h"
#include "ui/features/WindowChoices.h"

bool QueryPortFeature::FromPort27000() const
{
    return owner.queryLocalPort() == kQueryLocalPort;
}

void QueryPortFeature::Toggle()
{
    const bool fromPort27000 = !FromPort27000();
    // Port 0: the system picks a free one for each query's socket.
    owner.setQueryLocalPort(fromPort27000 ? kQueryLocalPort : 0);
    SaveQueryFromPort27000Choice(fromPort27000);
}
