// SPDX-License-Identifier: GPL-2.0-or-later
// Test main for tests that need widgets or an event loop: one QApplication for the whole run,
// on the offscreen platform unless the environment chooses another, with the user's settings in
// a folder of the run's own.

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // As in the program (AfxWinMain): a dialog closing as the last window must not end the
    // nested event loops of the tests that follow.
    QApplication::setQuitOnLastWindowClosed(false);
    // What the window keeps (the servers it watched, the menu's choices) goes to a folder of the
    // run's own, never to the person's settings; tests that look at the file choose their own.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
