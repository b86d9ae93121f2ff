// SPDX-License-Identifier: GPL-2.0-or-later
// The application object's start-up: the failure path of sockets, and the monitor dialog run
// as the main window with the command line applied.
#include "app/MonitorApp.h"

#include "DialogDriver.h"
#include "EventLoopWait.h"
#include "MessageBoxRecorder.h"
#include "MonitorDlgSeam.h"
#include "ScriptedUdpPeer.h"
#include "res/ResourceIds.h"
#include "ui/MonitorDlg.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts the visible top-level widgets that are not message boxes. It shows whether a main window
// was on screen while a box was open, and that none is left once Run returns.
int VisibleWindowsOtherThanBoxes()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<QMessageBox*>(widget))
            ++count;
    }
    return count;
}

// Runs `action` on the main window from inside its modal loop, once it is up.
class WhenMainWindowRuns
{
public:
    // The timer fires from whatever event loop is running, including the dialog's modal loop, so
    // the action runs inside that loop. The timer is stopped before the action is called, so it
    // runs only once even when the action spins the event loop itself, as RunUntil does.
    explicit WhenMainWindowRuns(std::function<void(CMonitorDlg&)> action)
    {
        QObject::connect(&poll, &QTimer::timeout, [this, action] {
            auto* dialog = static_cast<CMonitorDlg*>(AfxGetMainWnd());
            // This waits until the main window exists, has a native handle and is shown; until
            // then each 5 ms tick does nothing.
            if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr ||
                !dialog->GetSafeHwnd()->isVisible())
                return;
            poll.stop();
            ran = true;
            action(*dialog);
        });
        poll.start(5);
    }
    bool ran = false;

private:
    // The timer is a member, so destroying this object also stops the polling.
    QTimer poll;
};

// Makes the main window query from any free local port, so that --watch runs beside a window
// that is watching. The application sees every event before its receiver, so the port is set
// before the event that carries the --watch press is delivered.
class MainWindowQueriesFromAnyFreePort : public QObject
{
public:
    // Every event in the application passes through this filter. The port is set again on each
    // event until the --watch press is delivered. Returning false lets every event go on to its
    // receiver unchanged.
    MainWindowQueriesFromAnyFreePort() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        if (auto* dialog = static_cast<CMonitorDlg*>(AfxGetMainWnd()))
            dialog->SetQueryLocalPort(0);
        return false;
    }
};

} // namespace

TEST(MonitorAppStart, SocketsThatCannotStartShowOnlyTheMessageAndEndWithFailure)
{
    MessageBoxRecorder boxes;
    int windowsWhileShown = -1;
    boxes.OnOpen(
        [&](const MessageBoxRecord&) { windowsWhileShown = VisibleWindowsOtherThanBoxes(); });
    // The constructor takes a callable that reports whether sockets started. Returning false here
    // takes the failure path before any window is created.
    CMonitorApp app([] { return false; });

    int status = app.Run();

    // Success is 0, so this only requires a failing status, not a particular one.
    EXPECT_NE(status, 0);
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, "Windows sockets initialization failed.");
    EXPECT_EQ(boxes.Records()[0].caption, "app_tests");
    EXPECT_EQ(boxes.Records()[0].icon, MessageBoxIcon::Exclamation);
    // A result of 0 means no main window was visible while the failure box was open.
    EXPECT_EQ(windowsWhileShown, 0);
    EXPECT_EQ(app.mainWnd, nullptr);
}

TEST(MonitorAppStart, RunsTheMonitorDialogAsMainWindowWithTheCommandLinesServer)
{
    MessageBoxRecorder boxes;
    CMonitorApp app([] { return true; });
    // The server is set directly, as if it had been parsed from the command line.
    app.commandLine.server = ServerToOpen{"10.1.2.3", 27500};
    std::string shownHost;
    std::string shownPort;
    int selectedPort = -1;
    WhenMainWindowRuns inside([&](CMonitorDlg& dialog) {
        shownHost = ControlText(dialog, kHostEditId);
        shownPort = ControlText(dialog, kPortComboId);
        selectedPort = Seam(dialog).portCombo.GetCurSel();
        // A box raised now belongs to the application title and the main window.
        AfxMessageBox("probe");
        // SC_CLOSE ends the dialog, which ends the modal loop so that Run returns with 0.
        dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });

    EXPECT_EQ(app.Run(), 0);

    EXPECT_TRUE(inside.ran);
    EXPECT_EQ(shownHost, "10.1.2.3");
    EXPECT_EQ(shownPort, "27500");
    EXPECT_EQ(selectedPort, 1); // 27000, 27500, ...
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].caption, "app_tests");
    // After the dialog has closed, the application no longer holds a main window.
    EXPECT_EQ(app.mainWnd, nullptr);
    EXPECT_EQ(VisibleWindowsOtherThanBoxes(), 0);
}

TEST(MonitorAppStart, WatchOnTheCommandLinePressesWatchServerOnceTheWindowIsUp)
{
    MessageBoxRecorder boxes;
    ScriptedUdpPeer server;
    CMonitorApp app([] { return true; });
    app.commandLine.server = ServerToOpen{"127.0.0.1", server.Port()};
    app.commandLine.watch = true;
    // Port 0 lets the main window's query socket take any free port, so it cannot collide with
    // another watcher.
    MainWindowQueriesFromAnyFreePort anyFreePort;
    bool queried = false;
    bool inputsLocked = false;
    WhenMainWindowRuns inside([&](CMonitorDlg& dialog) {
        // Waits until the scripted peer has received a datagram, which is the watch query that the
        // --watch flag triggered.
        queried = RunUntil([&] { return !server.Received().empty(); });
        // While a watch is running, both the Watch Server button and the host field are disabled.
        inputsLocked =
            !Seam(dialog).watchButton.IsWindowEnabled() && !Seam(dialog).hostEdit.IsWindowEnabled();
        dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    app.Run();
    EXPECT_TRUE(queried);
    EXPECT_TRUE(inputsLocked);
}

TEST(MonitorAppStart, AHostLongerThanTheFieldIsOpenedOnceTheWindowIsUpAndWatched)
{
    MessageBoxRecorder boxes;
    ScriptedUdpPeer server;
    CMonitorApp app([] { return true; });
    // 16 characters that name 127.0.0.1, which no field of 15 could hold.
    app.commandLine.server = ServerToOpen{"127.000.000.0001", server.Port()};
    app.commandLine.watch = true;
    MainWindowQueriesFromAnyFreePort anyFreePort;
    bool queried = false;
    std::string shownHost;
    WhenMainWindowRuns inside([&](CMonitorDlg& dialog) {
        queried = RunUntil([&] { return !server.Received().empty(); });
        shownHost = ControlText(dialog, kHostEditId);
        dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    app.Run();
    EXPECT_TRUE(queried);
    EXPECT_EQ(shownHost, "127.0.0.1");
    EXPECT_TRUE(boxes.Records().empty());
}

TEST(MonitorAppStart, HelpLooksForTheInstalledGuideBesideTheProgram)
{
    MessageBoxRecorder boxes;
    CMonitorApp app([] { return true; });
    WhenMainWindowRuns inside([&](CMonitorDlg& dialog) {
        // F1 in the host field asks for help. With no help file found, a single box lists both
        // places that were searched: a .HLP named after the program and the guide under share/doc.
        PressKey(dialog, kHostEditId, Qt::Key_F1);
        dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    app.Run();
    ASSERT_EQ(boxes.Records().size(), 1u);
    std::string text = boxes.Records()[0].text;
    EXPECT_NE(text.find("/app_tests.HLP"), std::string::npos) << text;
    EXPECT_NE(text.find("/share/doc/tallyhawk/guide/index.html"), std::string::npos) << text;
}
