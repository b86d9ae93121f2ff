// SPDX-License-Identifier: GPL-2.0-or-later
// Message boxes over QMessageBox, and the test hook.
#include "framework/MessageBox.h"

#include "framework/Text.h"

#include <QMessageBox>
#include <QTimer>

namespace {

// The icon bits of a box type; MB_ICONEXCLAMATION is the only icon the program names.
constexpr UINT kIconMask = 0x00F0;

MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

MessageBoxChangeHook& ChangeHook()
{
    static MessageBoxChangeHook hook;
    return hook;
}

MessageBoxIcon IconOf(UINT type)
{
    return (type & kIconMask) == MB_ICONEXCLAMATION ? MessageBoxIcon::Exclamation
                                                    : MessageBoxIcon::None;
}

} // namespace

void SetMessageBoxHook(MessageBoxHook hook)
{
    Hook() = std::move(hook);
}

void SetMessageBoxChangeHook(MessageBoxChangeHook hook)
{
    ChangeHook() = std::move(hook);
}

void MessageBoxText::Set(std::string changed)
{
    text = std::move(changed);
    if (openBox)
        openBox(text);
}

int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption, UINT type)
{
    MessageBoxText fixedText(text);
    return ShowMessageBox(owner, fixedText, caption, type);
}

int ShowMessageBox(QWidget* owner, MessageBoxText& text, const std::string& caption, UINT type)
{
    const MessageBoxIcon icon = IconOf(type);
    QMessageBox box(icon == MessageBoxIcon::Exclamation ? QMessageBox::Warning
                                                        : QMessageBox::NoIcon,
                    ToUnicode(caption), ToUnicode(text.Get()), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    text.openBox = [&box](const std::string& changed) {
        box.setText(ToUnicode(changed));
        if (ChangeHook())
            ChangeHook()(changed);
    };
    if (Hook()) {
        // Copy the hook: it may be replaced while this box's loop runs.
        MessageBoxHook hook = Hook();
        std::chrono::milliseconds keepOpen = hook({text.Get(), caption, icon, owner});
        QTimer::singleShot(keepOpen, &box, [&box] { box.done(QMessageBox::Ok); });
    }
    // Nested event loop: timer ticks, socket events and further boxes run until this one closes;
    // any of them may change the text.
    box.exec();
    text.openBox = nullptr;
    return IDOK;
}
