// SPDX-License-Identifier: GPL-2.0-or-later
// Starts qw-demo-server --network on a free block of loopback ports for a test, reads where the
// master and the servers listen, and stops it when the test ends.
#pragma once

#include "DemoServerRunner.h"

#include <string>
#include <vector>

class DemoNetworkRunner
{
public:
    // Starts a network of the given servers with the further arguments (--port 0 and
    // --max-seconds maxSeconds come first) and waits for both ready lines. MasterPort() is 0 if
    // it never became ready.
    DemoNetworkRunner(unsigned servers, const std::vector<std::string>& arguments,
                      int maxSeconds = 60);

    unsigned MasterPort() const { return firstServerPort ? runner.Port() : 0; }
    // "127.0.0.1:PORT" of the master.
    std::string MasterAddress() const { return runner.Address(); }
    unsigned FirstServerPort() const { return firstServerPort; }
    unsigned LastServerPort() const { return lastServerPort; }
    BackgroundProcess& Process() { return runner.Process(); }

private:
    DemoServerRunner runner;
    unsigned firstServerPort = 0;
    unsigned lastServerPort = 0;
};
