// SPDX-License-Identifier: GPL-2.0-or-later
// The message handler that stands between Qt's start-up and its fatal message when no platform
// plugin can start.
#include "app/NoDisplayExit.h"

#include "app/ExitStatus.h"

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler previousHandler = nullptr; // Qt's own, or a handler installed before

bool DisplayNamed()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void HandleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Until a platform has started, its name is empty; a fatal message then can only mean that
    // none could.
    const bool starting = QGuiApplication::platformName().isEmpty();
    if (starting && type == QtFatalMsg) {
        std::fputs(DisplayNamed() ? "tallyhawk: the display could not be opened (Qt's messages "
                                    "above say why).\n"
                                  : "tallyhawk: no display was found (neither DISPLAY nor "
                                    "WAYLAND_DISPLAY is set).\n",
                   stderr);
        std::fputs("tallyhawk-query shows the standings in a terminal: tallyhawk-query "
                   "HOST[:PORT]\n",
                   stderr);
        std::_Exit(ToInt(ExitStatus::NoDisplay));
    }
    // With no display named, the platform's own complaints only restate the message above.
    const bool platformMessage =
        context.category != nullptr && QString::fromLatin1(context.category).startsWith("qt.qpa.");
    if (starting && platformMessage && !DisplayNamed())
        return;
    previousHandler(type, context, text);
}

} // namespace

void ExitPlainlyWithoutDisplay()
{
    previousHandler = qInstallMessageHandler(HandleMessage);
}
