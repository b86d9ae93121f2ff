// SPDX-License-Identifier: GPL-2.0-or-later
// A datagram as a log line can show it: printable ASCII as it is, every other byte (and the
// backslash) as \xNN.
#pragma once

#include <string>
#include <string_view>

std::string PrintableBytes(std::string_view bytes);
