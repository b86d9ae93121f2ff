// SPDX-License-Identifier: GPL-2.0-or-later
// Escaping a datagram's bytes for the verbose log.
#include "qw-demo-server/PrintableBytes.h"

#include <cstdio>

// Bytes 32 to 126 are printable ASCII; the backslash is escaped too, so a literal "\x41" in a
// datagram cannot be read as an escape.
std::string PrintableBytes(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127 && byte != '\\') {
            text += c;
        } else {
            char escaped[8];
            // Each escape is four characters plus the terminator: byte 255 becomes \xff.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    return text;
}
