// SPDX-License-Identifier: GPL-2.0-or-later
// CWnd: message dispatch through the message maps, default handling and the window services.
#include "framework/Wnd.h"

#include "framework/Menu.h"
#include "framework/MessageBox.h"
#include "framework/PaintDC.h"
#include "framework/Text.h"
#include "framework/WidgetText.h"
#include "framework/WinApp.h"
#include "framework/WindowTimers.h"

#include <QIcon>
#include <QWindow>

CWnd::CWnd() = default;

CWnd::~CWnd() = default;

void CWnd::Attach(QWidget* target)
{
    // The widget is held through a QPointer, so it turns null by itself when the widget is
    // destroyed; each service below then does nothing or returns an empty value.
    widget = target;
}

void CWnd::ReleaseWindowResources()
{
    // Destroying the timer object ends its Qt timers and drops ticks already posted to it; a later
    // SetTimer or GetSystemMenu makes new ones.
    timers.reset();
    systemMenu.reset();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam of WM_COMMAND names the sending control; 0 means a command from the keyboard.
    if (message == WM_COMMAND && lParam != 0 && notificationsLocked)
        return 0;
    LRESULT result = 0;
    // A route in the class's map that takes the message supplies the result; whatever it leaves
    // falls to DefWindowProc.
    if (RouteMessage(GetMessageMap(), *this, message, wParam, lParam, &result))
        return result;
    return DefWindowProc(message, wParam, lParam);
}

const MessageMap& CWnd::GetMessageMap() const
{
    static const MessageMap map{{}, nullptr};
    return map;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        OnSysCommand(static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_CLOSE:
        // Closing only hides the widget; the widget and this object remain.
        if (widget)
            widget->hide();
        return 0;
    case WM_COMMAND:
        // A command no window takes (no control: lParam 0) goes to the application object.
        if (lParam == 0 && AfxGetApp())
            return AfxGetApp()->SendMessage(message, wParam, lParam);
        return 0;
    case WM_ICONERASEBKGND:
        // wParam carries the CPaintDC to fill with the window colour; 1 is returned whether or not
        // anything was painted.
        if (widget && wParam != 0)
            reinterpret_cast<CPaintDC*>(wParam)->FillSolidRect(
                widget->rect(), widget->palette().color(QPalette::Window));
        return 1;
    default:
        return 0;
    }
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    // The device context already holds the theme's colours; a null brush keeps its background.
    return nullptr;
}

void CWnd::OnSysCommand(UINT id, LPARAM)
{
    if (!widget)
        return;
    // Bits outside kSystemCommandMask do not change which case runs.
    switch (id & kSystemCommandMask) {
    case SC_CLOSE:
        // Sent rather than handled here, so a subclass's own WM_CLOSE route gets the close before
        // the default hide.
        SendMessage(WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        widget->showMinimized();
        break;
    case SC_MAXIMIZE:
        widget->showMaximized();
        break;
    case SC_RESTORE:
        widget->showNormal();
        break;
    case SC_MOVE:
        // windowHandle is null until the widget has a native window; move and size are then
        // ignored.
        if (QWindow* window = widget->windowHandle())
            window->startSystemMove();
        break;
    case SC_SIZE:
        if (QWindow* window = widget->windowHandle())
            window->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        break;
    default:
        break;
    }
}

std::string CWnd::GetWindowText() const
{
    return widget ? ToBytes(ReadWidgetText(widget)) : std::string();
}

void CWnd::SetWindowText(const std::string& text)
{
    if (widget)
        WriteWidgetText(widget, ToUnicode(text));
}

void CWnd::EnableWindow(bool enable)
{
    if (widget)
        widget->setEnabled(enable);
}

bool CWnd::IsWindowEnabled() const
{
    return widget && widget->isEnabled();
}

void CWnd::SetFocus()
{
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
}

bool CWnd::IsIconic() const
{
    return widget && widget->isMinimized();
}

bool CWnd::IsZoomed() const
{
    return widget && widget->isMaximized();
}

QRect CWnd::GetClientRect() const
{
    return widget ? widget->rect() : QRect();
}

UINT CWnd::SetTimer(UINT id, UINT milliseconds)
{
    if (!widget)
        return 0;
    // Made on the first SetTimer with this window as owner, so each tick comes back through
    // SendMessage and the message map as WM_TIMER.
    if (!timers)
        timers = std::make_unique<WindowTimers>(*this);
    timers->Start(id, milliseconds);
    return id;
}

bool CWnd::KillTimer(UINT id)
{
    return timers && timers->Stop(id);
}

HICON CWnd::SetIcon(HICON icon, bool bigIcon)
{
    HICON& slot = bigIcon ? this->bigIcon : smallIcon;
    HICON previous = slot;
    slot = icon;
    // Without a widget only the slot changes; the window icon is set at the next SetIcon made
    // while a widget is attached.
    if (widget) {
        // One window icon holds every size; the big icon's images come first.
        QIcon combined;
        // For example a big icon with 32 and 48 pixel images and a small one with 16 give one icon
        // holding 32, 48 and 16 in that order; with both null the icon is left empty.
        for (HICON source : {this->bigIcon, smallIcon}) {
            if (source == nullptr)
                continue;
            for (QSize size : source->availableSizes())
                combined.addPixmap(source->pixmap(size));
        }
        widget->setWindowIcon(combined);
    }
    return previous;
}

HICON CWnd::GetIcon(bool bigIcon) const
{
    return bigIcon ? this->bigIcon : smallIcon;
}

CMenu* CWnd::GetSystemMenu(bool revert)
{
    if (revert) {
        // Dropping the menu is the revert: the next call builds a new one with the usual commands.
        systemMenu.reset();
        return nullptr;
    }
    if (!systemMenu) {
        // Each chosen entry comes back as WM_SYSCOMMAND through SendMessage, so a subclass's map
        // sees it before OnSysCommand.
        systemMenu = CMenu::MakeSystemMenu(
            widget, [this](UINT command) { SendMessage(WM_SYSCOMMAND, command, 0); });
    }
    return systemMenu.get();
}

void CWnd::ShowSystemMenu()
{
    if (!widget)
        return;
    CMenu* menu = GetSystemMenu(false);
    // The entries are set from the minimised and maximised state before the menu opens at the
    // widget's top left corner, in screen coordinates.
    menu->UpdateSystemCommands(widget->isMinimized(), widget->isMaximized());
    menu->Popup(widget->mapToGlobal(QPoint(0, 0)));
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT type)
{
    // Nested event loop: timer ticks and socket events of this window run while the box is open.
    return ShowMessageBox(widget, text, caption.empty() ? AfxGetAppName() : caption, type);
}

int CWnd::MessageBox(MessageBoxText& text, const std::string& caption, UINT type)
{
    // Nested event loop: timer ticks and socket events of this window run while the box is open.
    return ShowMessageBox(widget, text, caption.empty() ? AfxGetAppName() : caption, type);
}
