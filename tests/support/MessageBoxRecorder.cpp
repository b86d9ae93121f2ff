// SPDX-License-Identifier: GPL-2.0-or-later
// The recorder installs itself as the framework's message-box hook.
#include "MessageBoxRecorder.h"

#include <QApplication>
#include <QMessageBox>

namespace {

std::vector<QMessageBox*> VisibleMessageBoxes()
{
    std::vector<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes.push_back(box);
    }
    return boxes;
}

} // namespace

MessageBoxRecorder::MessageBoxRecorder()
{
    SetMessageBoxHook([this](const MessageBoxRecord& record) {
        records.push_back(record);
        // The new box is not shown yet: the boxes already open plus this one.
        maxOpenAtOnce = std::max(maxOpenAtOnce, static_cast<int>(VisibleMessageBoxes().size()) + 1);
        if (onOpen)
            onOpen(record);
        return keepOpen;
    });
    SetMessageBoxChangeHook([this](const std::string& text) { changedTexts.push_back(text); });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    SetMessageBoxHook({});
    SetMessageBoxChangeHook({});
}

std::vector<std::string> MessageBoxRecorder::Texts() const
{
    std::vector<std::string> texts;
    for (const MessageBoxRecord& record : records)
        texts.push_back(record.text);
    return texts;
}

void MessageBoxRecorder::CloseOpenBoxes()
{
    for (QMessageBox* box : VisibleMessageBoxes())
        box->done(QMessageBox::Ok);
}
