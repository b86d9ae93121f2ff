// SPDX-License-Identifier: GPL-2.0-or-later
// The message-map lookup shared by windows and the application object.
#include "framework/MessageMap.h"

bool RouteMessage(const MessageMap& map, CMessageTarget& target, UINT message, WPARAM wParam,
                  LPARAM lParam, LRESULT* result)
{
    // The own table is searched before each base table, so the first match in the most-derived
    // class wins and overrides any base route.
    for (const MessageMap* level = &map; level != nullptr; level = level->base) {
        for (const MessageRoute& route : level->routes) {
            if (route.message != message)
                continue;
            // WM_COMMAND packs the notification code in the high word and the control id in the
            // low word; the route's id is cut to 16 bits to compare.
            if (message == WM_COMMAND &&
                (route.notifyCode != HIWORD(wParam) ||
                 static_cast<std::uint16_t>(route.controlId) != LOWORD(wParam)))
                continue;
            if (message == WM_NOTIFY) {
                // For WM_NOTIFY, lParam points to an NMHDR; a null pointer skips the route.
                const auto* header = reinterpret_cast<const NMHDR*>(lParam);
                if (header == nullptr || route.notifyCode != header->code ||
                    static_cast<std::uintptr_t>(route.controlId) != header->idFrom)
                    continue;
            }
            *result = route.invoke(target, wParam, lParam);
            return true;
        }
    }
    return false;
}
