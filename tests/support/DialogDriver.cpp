// SPDX-License-Identifier: GPL-2.0-or-later
// Driving dialog controls as a person would, through Qt's test input.
#include "DialogDriver.h"

#include "framework/Dialog.h"
#include "framework/Menu.h"
#include "framework/Text.h"
#include "framework/WidgetText.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// Looks the control up by its dialog id. An unknown id stops the whole run with qFatal, so every
// helper below can rely on a non-null widget.
QWidget* Control(CDialog& dialog, int id)
{
    QWidget* widget = dialog.GetDlgItemWidget(id);
    if (!widget)
        qFatal("the dialog has no control %d", id);
    return widget;
}

// An editable combo box yields its own line edit, and a plain QLineEdit yields itself. Any other
// widget yields null, and so does a combo box whose lineEdit() gives none.
QLineEdit* LineEditOf(QWidget* widget)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(widget);
}

} // namespace

void PressButton(CDialog& dialog, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(Control(dialog, id));
    if (!button)
        qFatal("control %d is not a button", id);
    button->click();
}

void PressKey(CDialog& dialog, int id, Qt::Key key)
{
    QWidget* widget = Control(dialog, id);
    // An editable combo gets the key through its line edit, where a person's keystroke would land.
    // Other controls get the key directly.
    if (QLineEdit* edit = LineEditOf(widget))
        widget = edit;
    QTest::keyClick(widget, key);
}

void TypeText(CDialog& dialog, int id, const std::string& text)
{
    QLineEdit* edit = LineEditOf(Control(dialog, id));
    if (!edit)
        qFatal("control %d takes no typing", id);
    // Selecting everything and pressing Delete clears the old text through key input. The new
    // keystrokes then replace it instead of being inserted into it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, ToUnicode(text));
}

void SetControlText(CDialog& dialog, int id, const std::string& text)
{
    WriteWidgetText(Control(dialog, id), ToUnicode(text));
}

std::string ControlText(CDialog& dialog, int id)
{
    return ToBytes(ReadWidgetText(Control(dialog, id)));
}

std::string SelectedText(CDialog& dialog, int id)
{
    QLineEdit* edit = LineEditOf(Control(dialog, id));
    // A control with no line edit reads as having no selection. The call does not abort.
    return edit ? ToBytes(edit->selectedText()) : std::string();
}

QWidget* FocusedControl(CDialog& dialog)
{
    // A dialog with no window yet has no focused control, so this returns null.
    QWidget* window = dialog.GetSafeHwnd();
    return window ? window->focusWidget() : nullptr;
}

void ChooseWindowMenuEntry(CDialog& dialog, unsigned command)
{
    CMenu* menu = dialog.GetSystemMenu(false);
    // Emitting aboutToShow runs whatever brings the entries up to date before they are triggered
    // or read, as happens when a person opens the menu.
    emit menu->GetQMenu()->aboutToShow();
    // Every non-separator action whose data equals `command` is triggered, so duplicates fire each
    // time. When nothing matches, nothing happens.
    for (QAction* action : menu->GetQMenu()->actions())
        if (!action->isSeparator() && action->data().toUInt() == command)
            action->trigger();
}

bool WindowMenuEntryChecked(CDialog& dialog, unsigned command)
{
    CMenu* menu = dialog.GetSystemMenu(false);
    emit menu->GetQMenu()->aboutToShow();
    return menu->IsMenuItemChecked(command);
}
