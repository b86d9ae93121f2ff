// SPDX-License-Identifier: GPL-2.0-or-later
// The framework tests' dialog (template 900): one control of each kind, an exchange with every
// kind of step, and a message map that records what reaches its handlers.
#pragma once

#include "ShownDialogFixture.h"
#include "framework/DataExchange.h"
#include "framework/Dialog.h"
#include "framework/ListBox.h"
#include "framework/ListCtrl.h"

#include <functional>
#include <new>
#include <vector>

// These are the control IDs in template 900. The notification strings embed them, for example 11,
// 14, 16, 19 and 20.
inline constexpr int kNumberEdit = 10;
inline constexpr int kTextEdit = 11;
inline constexpr int kCombo = 12;
inline constexpr int kValueField = 13;
inline constexpr int kLaterEdit = 14;
inline constexpr int kRadioOne = 15;
inline constexpr int kRadioTwo = 16;
inline constexpr int kRadioThree = 17;
inline constexpr int kList = 18;
inline constexpr int kListView = 19;
inline constexpr int kPushButton = 20;
// For example, wParam 2 and lParam 3 give 5.
inline constexpr UINT WM_TEST_ADD = WM_USER + 5; // returns wParam + lParam

class CTestDialog : public CDialog
{
public:
    CTestDialog() : CDialog(900) {}

    // This starting value lies inside the 5–1200 range that DoDataExchange checks.
    std::int32_t number = 15;
    std::string text = "start";
    std::string comboText = "27500";
    std::string valueText;
    std::string laterText = "later";
    CListBox list;
    CListCtrl listView;

    // "change 11", "setfocus 14", "click 20", "dblclk 19", "keydown 19 46", ...
    std::vector<std::string> notifications;
    std::vector<UINT> systemCommands;
    std::function<void(UINT id)> onTimer;
    // When set, the exchange throws bad_alloc after valueText, so laterText is never exchanged in
    // that pass.
    bool exhaustMemoryInExchange = false;
    // Runs after "killfocus 14" has been recorded, so the record is always there even if the
    // callback acts on the dialog.
    std::function<void()> onKillFocusLater;
    // Asked for every control-colour message after the default handling; null keeps its result.
    std::function<HBRUSH(CDC* dc, CWnd* control, UINT kind)> onControlColor;

    using CDialog::GetMessageMap;

protected:
    void DoDataExchange(CDataExchange& dx) override
    {
        // The list and list view are tied to their controls before any value steps. Each Validate
        // call comes right after the exchange of the value it checks: number must lie in 5–1200,
        // and text may hold at most 15 characters.
        ExchangeControl(dx, kList, list);
        ExchangeControl(dx, kListView, listView);
        ExchangeText(dx, kNumberEdit, number);
        ValidateRange(dx, number, 5, 1200);
        ExchangeText(dx, kTextEdit, text);
        ValidateMaxChars(dx, text, 15);
        ExchangeComboText(dx, kCombo, comboText);
        ExchangeText(dx, kValueField, valueText);
        if (exhaustMemoryInExchange)
            throw std::bad_alloc();
        ExchangeText(dx, kLaterEdit, laterText);
    }

    const MessageMap& GetMessageMap() const override
    {
        // Both arrays are function-local statics, built once and shared by every CTestDialog.
        static const MessageRoute routes[] = {
            OnNotify<&CTestDialog::OnChangeText>(EN_CHANGE, kTextEdit),
            OnNotify<&CTestDialog::OnSetFocusLater>(EN_SETFOCUS, kLaterEdit),
            OnNotify<&CTestDialog::OnKillFocusLater>(EN_KILLFOCUS, kLaterEdit),
            OnNotify<&CTestDialog::OnPush>(BN_CLICKED, kPushButton),
            OnNotify<&CTestDialog::OnRadioTwo>(BN_CLICKED, kRadioTwo),
            OnMessage<&CTestDialog::OnTimer>(WM_TIMER),
            OnMessage<&CTestDialog::OnAdd>(WM_TEST_ADD),
            OnMessage<&CTestDialog::OnSysCommand>(WM_SYSCOMMAND),
            OnMessage<&CTestDialog::OnControlColor>(WM_CTLCOLOR),
            OnControlNotify<&CTestDialog::OnListDoubleClick>(NM_DBLCLK, kListView),
            OnControlNotify<&CTestDialog::OnListKeyDown>(LVN_KEYDOWN, kListView),
        };
        // The base map is chained behind these routes, so messages no route names still reach
        // CDialog's handling.
        static const MessageMap map{routes, &CDialog::GetMessageMap()};
        return map;
    }

private:
    void OnChangeText() { notifications.push_back("change 11"); }
    void OnSetFocusLater() { notifications.push_back("setfocus 14"); }
    void OnKillFocusLater()
    {
        notifications.push_back("killfocus 14");
        if (onKillFocusLater)
            onKillFocusLater();
    }
    void OnPush() { notifications.push_back("click 20"); }
    void OnRadioTwo() { notifications.push_back("click 16"); }
    void OnListDoubleClick(const NMHDR&) { notifications.push_back("dblclk 19"); }
    void OnListKeyDown(const NMHDR& header)
    {
        // The cast holds because these routes only reach this handler for LVN_KEYDOWN from
        // kListView. A key code of 46 is recorded as "keydown 19 46".
        notifications.push_back("keydown 19 " +
                                std::to_string(reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey));
    }
    void OnTimer(UINT id)
    {
        if (onTimer)
            onTimer(id);
    }
    HBRUSH OnControlColor(CDC* dc, CWnd* control, UINT kind)
    {
        // The default handling always runs first, even when the callback will replace its brush.
        // Its result is returned only when no callback is set.
        HBRUSH brush = CDialog::OnCtlColor(dc, control, kind);
        return onControlColor ? onControlColor(dc, control, kind) : brush;
    }
    LRESULT OnAdd(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }
    void OnSysCommand(UINT id, LPARAM lParam)
    {
        systemCommands.push_back(id);
        // The command is recorded before being passed on, so the base handling still happens as
        // usual.
        CDialog::OnSysCommand(id, lParam);
    }
};

// A shown, active test dialog with a message-box recorder standing in for the person.
using DialogFixture = ShownDialogFixture<CTestDialog>;
