// SPDX-License-Identifier: GPL-2.0-or-later
// The two kinds of message box, the application title, the loop that runs inside a box, and a
// text that changes while its box is open.
#include "TestDialog.h"
#include "framework/Text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

TEST(ApplicationTitle, IsTheProgramFileNameWithoutDirectoryAndExtension)
{
    EXPECT_EQ(AfxGetAppName(), "framework_tests");
    EXPECT_EQ(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), "framework_tests");
}

using MessageBoxes = DialogFixture;

TEST_F(MessageBoxes, FrameworkBoxHasTheExclamationAndTheWindowsOwnBoxNoIcon)
{
    // The framework box takes the exclamation without being asked. The window's own box shows
    // none. Both give IDOK because the recorder answers each box for the person.
    EXPECT_EQ(AfxMessageBox("Server Did Not Respond"), IDOK);
    EXPECT_EQ(dialog.MessageBox("Own box <b>text</b>"), IDOK);
    dialog.MessageBox("Captioned", "Other");
    // An empty caption with an explicit type shows that the window's box gets the exclamation only
    // when the type asks for it.
    dialog.MessageBox("Asked for", {}, MB_OK | MB_ICONEXCLAMATION);

    // Each call adds exactly one record, in call order, so each index names one call above.
    ASSERT_EQ(boxes.Records().size(), 4u);
    EXPECT_EQ(boxes.Records()[0].text, "Server Did Not Respond");
    EXPECT_EQ(boxes.Records()[0].icon, MessageBoxIcon::Exclamation);
    EXPECT_EQ(boxes.Records()[0].caption, "framework_tests");
    EXPECT_EQ(boxes.Records()[1].text, "Own box <b>text</b>");
    EXPECT_EQ(boxes.Records()[1].icon, MessageBoxIcon::None);
    EXPECT_EQ(boxes.Records()[1].caption, "framework_tests");
    EXPECT_EQ(boxes.Records()[2].caption, "Other");
    EXPECT_EQ(boxes.Records()[3].icon, MessageBoxIcon::Exclamation);
}

TEST_F(MessageBoxes, TheTypeChoosesTheIconOfBothKindsOfBox)
{
    struct Case
    {
        const char* name;
        UINT type;
        MessageBoxIcon icon;
    };
    const Case cases[] = {
        {"no icon asked for", MB_OK, MessageBoxIcon::None},
        {"the exclamation asked for", MB_OK | MB_ICONEXCLAMATION, MessageBoxIcon::Exclamation},
        {"only part of the exclamation's bits", MB_OK | 0x0010, MessageBoxIcon::None},
    };
    // Both kinds of box must map the same type to the same icon. The case whose type carries only
    // part of the exclamation's bits must give no icon.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        AfxMessageBox("framework box", test.type);
        dialog.MessageBox("window's box", {}, test.type);
        ASSERT_GE(boxes.Records().size(), 2u);
        // Records pile up across rounds, so this round is counted from the end: rbegin()[1] is the
        // framework box and rbegin()[0] is the window's box.
        EXPECT_EQ(boxes.Records().rbegin()[1].icon, test.icon);
        EXPECT_EQ(boxes.Records().rbegin()[0].icon, test.icon);
    }
}

TEST_F(MessageBoxes, TimersGoOnWhileABoxIsOpen)
{
    int ticks = 0;
    dialog.onTimer = [&ticks](UINT) { ++ticks; };
    // Timer 3 fires every 10 ms. While the box stays open for 200 ms it could tick about 20 times.
    // Asking for only 3 leaves slack for a slow scheduler.
    dialog.SetTimer(3, 10);
    boxes.KeepOpenFor(200ms);
    AfxMessageBox("waiting");
    // The timer is killed before the check, so only ticks from while the box was open, or just
    // after, are counted.
    dialog.KillTimer(3);
    EXPECT_GE(ticks, 3);
}

TEST_F(MessageBoxes, SocketReadinessIsDispatchedWhileABoxIsOpen)
{
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, sockets), 0);
    // Writing one byte into sockets[1] makes sockets[0] readable.
    QSocketNotifier notifier(sockets[0], QSocketNotifier::Read);
    bool readable = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        readable = true;
        // The byte is never read, so the notifier would keep firing. Disabling it after the first
        // activation stops that.
        notifier.setEnabled(false);
    });
    // The write happens only once the box is open, so only the box's own loop can deliver the
    // readiness.
    boxes.OnOpen([&](const MessageBoxRecord&) { ASSERT_EQ(write(sockets[1], "x", 1), 1); });
    boxes.KeepOpenFor(100ms);
    AfxMessageBox("waiting");
    EXPECT_TRUE(readable);
    close(sockets[0]);
    close(sockets[1]);
}

TEST_F(MessageBoxes, BoxTextIsEightBitText)
{
    // Bytes above 0x7F must come back in the record exactly as they went in.
    AfxMessageBox("caf\xE9 \x80");
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, "caf\xE9 \x80");
}

namespace {

// The text of the box open on the screen now, as the person reads it.
std::string OpenBoxText()
{
    // Only a visible QMessageBox counts. The first one found is the box read.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return ToBytes(box->text());
    // A readable marker instead of an empty string makes a missing box show up as a mismatch in
    // shown.
    return "(no box open)";
}

} // namespace

// A handler that runs in an open box's loop may change what it says: the box shows the change at
// once, in both kinds of box; a change once the box has closed reaches no box.
TEST_F(MessageBoxes, AnOpenBoxShowsAChangeOfItsText)
{
    MessageBoxText text("Server Did Not Respond");
    std::vector<std::string> shown;
    boxes.KeepOpenFor(std::chrono::seconds(20)); // a guard: the change closes the box
    boxes.OnOpen([&](const MessageBoxRecord&) {
        // With a zero delay, the handler runs from the box's own event loop after OnOpen returns,
        // not inside it.
        QTimer::singleShot(0, [&] {
            shown.push_back(OpenBoxText());
            text.Set(text.Get() + "\n\nresumed \xE9");
            // This second reading must already hold the appended text, which proves the open box
            // follows the change at once.
            shown.push_back(OpenBoxText());
            MessageBoxRecorder::CloseOpenBoxes();
        });
    });
    AfxMessageBox(text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Server Did Not Respond",
                                               "Server Did Not Respond\n\nresumed \xE9"}));
    // The same OnOpen handler runs again and appends a second time, so the window's box ends with
    // the suffix twice.
    dialog.MessageBox(text);
    EXPECT_EQ(shown.back(), "Server Did Not Respond\n\nresumed \xE9\n\nresumed \xE9");

    ASSERT_EQ(boxes.Records().size(), 2u);
    EXPECT_EQ(boxes.Records()[0].text, "Server Did Not Respond"); // as it opened
    EXPECT_EQ(boxes.Records()[0].icon, MessageBoxIcon::Exclamation);
    EXPECT_EQ(boxes.Records()[1].icon, MessageBoxIcon::None);
    // One change was counted per box. The Set after closing at 143 changes the value but adds to
    // no box.
    EXPECT_EQ(boxes.ChangedTexts().size(), 2u);
    text.Set("closed");
    EXPECT_EQ(text.Get(), "closed");
    EXPECT_EQ(boxes.ChangedTexts().size(), 2u);
}
