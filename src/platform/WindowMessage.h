// SPDX-License-Identifier: GPL-2.0-or-later
// The described platform's window-message vocabulary, whole, for the socket layer and the window
// framework: message numbers, notification codes, command identifiers and flags numbered as the
// native platform numbers them, parameters as it packs them, and the one operation a socket needs
// of its owner window, a synchronous send. Standard library only.
#pragma once

#include <cstdint>

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Packs two 16-bit words into one 32-bit value, low word first.
constexpr std::uint32_t MAKELONG(std::uint16_t low, std::uint16_t high)
{
    return static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16);
}

constexpr std::uint16_t LOWORD(std::uintptr_t value)
{
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

constexpr std::uint16_t HIWORD(std::uintptr_t value)
{
    return static_cast<std::uint16_t>((value >> 16) & 0xFFFF);
}

// Window messages, delivered through message maps; from WM_USER on, numbers are a program's own.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_CTLCOLOR = 0x0019; // the single entry for all control-colour messages
inline constexpr UINT WM_ICONERASEBKGND = 0x0027; // wParam = the paint context (CPaintDC*)
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_NOTIFY = 0x004E; // wParam = control id, lParam = const NMHDR*
inline constexpr UINT WM_CONTEXTMENU =
    0x007B;                                // wParam = control id, lParam = const QPoint* (global)
inline constexpr UINT WM_COMMAND = 0x0111; // wParam = MAKELONG(control id, notification code)
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113; // wParam = timer identifier
inline constexpr UINT WM_USER = 0x0400;

// Notification codes carried in the high word of WM_COMMAND.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_KILLFOCUS = 0x0200;
inline constexpr UINT EN_CHANGE = 0x0300;

// WM_NOTIFY's header, and the notifications of list views that the framework sends with it.
struct NMHDR
{
    std::uintptr_t idFrom = 0; // the control's identifier
    UINT code = 0;
};
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);     // a double click on a row
inline constexpr UINT LVN_KEYDOWN = static_cast<UINT>(-155); // lParam = const NMLVKEYDOWN*
struct NMLVKEYDOWN
{
    NMHDR hdr;
    std::uint16_t wVKey = 0; // the virtual key
    UINT flags = 0;
};
// Virtual keys a list view reports in LVN_KEYDOWN.
inline constexpr std::uint16_t VK_INSERT = 0x2D;
inline constexpr std::uint16_t VK_DELETE = 0x2E;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_STATIC = -1; // a template control without an identifier of its own

// System commands; the low four bits are the platform's own and are masked off before comparing.
inline constexpr UINT SC_SIZE = 0xF000;
inline constexpr UINT SC_MOVE = 0xF010;
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_RESTORE = 0xF120;
inline constexpr UINT kSystemCommandMask = 0xFFF0;

// System metrics (GetSystemMetrics).
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

// Menu item flags for CMenu::AppendMenu.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// Message box types: the program's boxes have an OK button and at most one icon.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;

// A window that takes messages synchronously: SendMessage returns only after the message has
// been handled. Implemented by the framework's windows; used by sockets to report to their owner.
class CMessageTarget
{
public:
    virtual LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~CMessageTarget() = default;
};
