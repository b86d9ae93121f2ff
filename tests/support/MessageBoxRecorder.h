// SPDX-License-Identifier: GPL-2.0-or-later
// Stands in for the person at the program's message boxes: records each box (text, caption,
// icon) as it opens and closes it with OK, after letting its nested event loop run for
// KeepOpenFor (0 by default), and each change of an open box's text. Installed for the
// recorder's lifetime.
#pragma once

#include "framework/MessageBox.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class MessageBoxRecorder
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void KeepOpenFor(std::chrono::milliseconds duration) { keepOpen = duration; }
    // Runs when a box opens, before its loop starts (to look at the program at that moment).
    void OnOpen(std::function<void(const MessageBoxRecord&)> callback)
    {
        onOpen = std::move(callback);
    }

    // Closes the boxes open now with OK, as the person would, before KeepOpenFor has passed.
    static void CloseOpenBoxes();

    const std::vector<MessageBoxRecord>& Records() const { return records; }
    std::vector<std::string> Texts() const;
    // The texts open boxes were changed to, in order (MessageBoxText).
    const std::vector<std::string>& ChangedTexts() const { return changedTexts; }
    // How many boxes were open at once at most (a box opened inside another's loop counts 2).
    int MaxOpenAtOnce() const { return maxOpenAtOnce; }

private:
    std::chrono::milliseconds keepOpen{0};
    std::function<void(const MessageBoxRecord&)> onOpen;
    std::vector<MessageBoxRecord> records;
    std::vector<std::string> changedTexts;
    int maxOpenAtOnce = 0;
};
