// SPDX-License-Identifier: GPL-2.0-or-later
// Recording a match and the timeline from the window: chosen from the window menu, each reply
// the window shows becomes a record line and a timeline point; a record that cannot be written
// gives one box and stops; a file that is no regular file gives a box at once.
#include "DialogDriver.h"
#include "EventLoopWait.h"
#include "MonitorDlgSeam.h"
#include "ShownDialogFixture.h"
#include "SpecialFiles.h"
#include "framework/Menu.h"
#include "report/MatchRecord.h"
#include "res/ResourceIds.h"
#include "status/StatusWireFormat.h"
#include "ui/MonitorDlg.h"

#include <QAction>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A reply with two red players and one blue one, and its serverinfo "status" where not empty.
std::string Reply(int redFrags, int blueFrags, const std::string& status = "")
{
    return std::string(kPrintHeader) + "\\hostname\\Record test\\map\\dm3" +
           (status.empty() ? "" : "\\status\\" + status) + "\n" + "1 " + std::to_string(redFrags) +
           " 5 40 \"alpha\" \"red\" 4 4\n" + "2 0 5 40 \"beta\" \"red\" 4 4\n" + "3 " +
           std::to_string(blueFrags) + " 5 40 \"gamma\" \"blue\" 13 13\n";
}

class MonitorRecording : public ShownMainWindowFixture<CMonitorDlg>
{
protected:
    static void SetUpTestSuite() { QStandardPaths::setTestModeEnabled(true); }

    void SetUp() override
    {
        ShownMainWindowFixture<CMonitorDlg>::SetUp();
        Seam(dialog).team1Text = "red";
        Seam(dialog).team2Text = "blue";
    }

    void Choose(UINT command) { ChooseWindowMenuEntry(dialog, command); }
    bool Checked(UINT command) { return WindowMenuEntryChecked(dialog, command); }

    // A reply shown as the watch cycle shows it, from the server it was asked of.
    void ShowReply(int redFrags, int blueFrags, const std::string& status = "",
                   unsigned short port = 27500)
    {
        Seam(dialog).standingsServer = WatchedServer{"127.0.0.1", port};
        dialog.ParseStatusReply(Reply(redFrags, blueFrags, status));
    }

    void RecordTo(std::string path)
    {
        Seam(dialog).chooseRecordFile = [path] { return std::optional<std::string>(path); };
        Choose(kRecordMatchCommand);
    }

    QTemporaryDir folder;
};

TEST_F(MonitorRecording, RecordsEachShownReplyUntilChosenAgain)
{
    const std::string path = folder.filePath(QStringLiteral("m.jsonl")).toStdString();
    ShowReply(1, 0); // before the recording: not recorded
    EXPECT_FALSE(Checked(kRecordMatchCommand));
    RecordTo(path);
    EXPECT_TRUE(Checked(kRecordMatchCommand));
    ShowReply(3, 2);
    ShowReply(5, 2);
    Choose(kRecordMatchCommand);
    EXPECT_FALSE(Checked(kRecordMatchCommand));
    ShowReply(9, 9); // after it: not recorded

    const Result<RecordContents> record = ReadRecordFile(path);
    ASSERT_TRUE(record) << record.Error();
    ASSERT_EQ(record->entries.size(), 2u);
    EXPECT_EQ(record->entries[0].server, "127.0.0.1:27500");
    EXPECT_EQ(record->entries[0].teamTexts, (TeamTexts{"red", "blue", ""}));
    EXPECT_EQ(record->entries[0].totals.teamTotal, (std::array<std::int32_t, 3>{3, 2, 0}));
    EXPECT_EQ(record->entries[1].totals.teamTotal, (std::array<std::int32_t, 3>{5, 2, 0}));
    EXPECT_EQ(record->entries[1].totals.totalFrags, 7);
    EXPECT_TRUE(boxes.Records().empty());
}

// The score screen's standings are marked after the reply that showed them, kept through the
// reset; another server's reply in between ends nothing.
TEST_F(MonitorRecording, TheResultOfAMatchIsMarkedAfterItsEnd)
{
    const std::string path = folder.filePath(QStringLiteral("m.jsonl")).toStdString();
    RecordTo(path);
    ShowReply(0, 0, "Countdown");
    ShowReply(5, 2, "1 min left");
    ShowReply(1, 1, "Standby", 27501);
    ShowReply(5, 3, "1 min left");
    ShowReply(7, 3, "Standby");
    ShowReply(0, 0, "Standby");
    Choose(kRecordMatchCommand);

    const Result<RecordContents> record = ReadRecordFile(path);
    ASSERT_TRUE(record) << record.Error();
    ASSERT_EQ(record->entries.size(), 6u);
    ASSERT_EQ(record->finals.size(), 1u);
    const RecordFinal& final = record->finals[0];
    EXPECT_EQ(final.server, "127.0.0.1:27500");
    EXPECT_EQ(final.kind, MatchResultKind::Final);
    EXPECT_EQ(final.time, record->entries[4].time);
    EXPECT_EQ(final.seenAt, record->entries[4].time);
    EXPECT_EQ(final.teamTotal, (std::array<std::int32_t, 3>{7, 3, 0}));
    EXPECT_EQ(final.totalFrags, 10);
}

TEST_F(MonitorRecording, AFailedWriteGivesOneBoxAndStopsTheRecording)
{
    const std::string full = folder.filePath(QStringLiteral("full.jsonl")).toStdString();
    RecordTo(full);
    ASSERT_TRUE(Checked(kRecordMatchCommand));
    {
        const FileSizeLimit limit(100); // a full disk
        ShowReply(1, 0);
        ShowReply(2, 0);
    }
    EXPECT_FALSE(Checked(kRecordMatchCommand));
    ASSERT_TRUE(RunUntil([this] { return !boxes.Records().empty(); }));
    RunFor(std::chrono::milliseconds(50));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].find(full + ": recording failed: No space"), std::string::npos)
        << boxes.Texts()[0];
    EXPECT_NE(boxes.Texts()[0].find("stopped"), std::string::npos);

    RecordTo(folder.filePath(QStringLiteral("gone/m.jsonl")).toStdString());
    EXPECT_FALSE(Checked(kRecordMatchCommand));
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_NE(boxes.Texts()[1].find("gone/m.jsonl"), std::string::npos) << boxes.Texts()[1];
}

// A FIFO would block the window until something read it; a folder cannot be written.
TEST_F(MonitorRecording, AFileThatIsNoRegularFileGivesABoxAndNoRecording)
{
    const std::string fifo = folder.filePath(QStringLiteral("fifo.jsonl")).toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folderPath = folder.path().toStdString();
    for (const std::string& path : {fifo, folderPath}) {
        SCOPED_TRACE(path);
        const std::size_t before = boxes.Texts().size();
        {
            const FifoWatchdog watchdog(fifo);
            RecordTo(path);
            EXPECT_FALSE(watchdog.Fired()) << "the window waited for the FIFO's other end";
        }
        EXPECT_FALSE(Checked(kRecordMatchCommand));
        ASSERT_EQ(boxes.Texts().size(), before + 1);
        EXPECT_NE(boxes.Texts().back().find(path + ": cannot be opened for recording: it is a"),
                  std::string::npos)
            << boxes.Texts().back();
        EXPECT_NE(boxes.Texts().back().find("not a regular file"), std::string::npos);
    }
}

TEST_F(MonitorRecording, TimelineShowsTheWholeWatchAndFollowsIt)
{
    ShowReply(1, 0);
    ShowReply(4, 1);
    Choose(kTimelineCommand);
    QPointer<TimelineWindow>& timeline = Seam(dialog).timelineWindow;
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(timeline->isVisible());
    EXPECT_TRUE(timeline->windowTitle().contains(QStringLiteral("127.0.0.1:27500")));
    EXPECT_EQ(timeline->Shown().Points().size(), 2u);
    ShowReply(6, 1);
    ASSERT_EQ(timeline->Shown().Points().size(), 3u);
    EXPECT_EQ(timeline->Shown().Points().back().teamTotal[0], 6);

    // Another server is another watch.
    Seam(dialog).standingsServer->port = 27501;
    dialog.ParseStatusReply(Reply(0, 0));
    EXPECT_EQ(timeline->Shown().Points().size(), 1u);
    EXPECT_TRUE(timeline->windowTitle().contains(QStringLiteral("127.0.0.1:27501")));
}

} // namespace
