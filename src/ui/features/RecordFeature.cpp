// SPDX-License-Identifier: GPL-2.0-or-later
// Recording a match: every reply the window shows, appended to a file as a match-record line by
// the same writer as tallyhawk-query --record, with a line for each match's result and one for
// each gap the failed queries left. A failed write ends the recording with one box.
#include "ui/features/RecordFeature.h"

#include "framework/MessageBox.h"
#include "framework/Text.h"
#include "framework/Wnd.h"
#include "report/MatchRecord.h"
#include "report/MatchResultText.h"

#include <QFile>
#include <QFileDialog>
#include <QTimer>

namespace {

// A file path from the system, shown in a box of the program's 8-bit text.
std::string ShownText(const std::string& localText)
{
    return ToBytes(QString::fromLocal8Bit(localText.c_str()));
}

} // namespace

RecordFeature::RecordFeature(const FeatureOwner& owner) : owner(owner)
{}

void RecordFeature::ToggleRecording()
{
    if (recorder) {
        recorder.reset();
        return;
    }
    std::optional<std::string> path;
    if (chooseRecordFile) {
        path = chooseRecordFile();
    } else {
        // Nested loop: ticks and replies go on meanwhile; they are not recorded until a file is
        // chosen. A record is appended to, so choosing an existing one asks nothing.
        const QString chosen = QFileDialog::getSaveFileName(
            owner.window->GetSafeHwnd(), QStringLiteral("Record Match"),
            QStringLiteral("match.jsonl"), QStringLiteral("Match records (*.jsonl);;All files (*)"),
            nullptr, QFileDialog::DontConfirmOverwrite);
        if (!chosen.isEmpty())
            path = QFile::encodeName(chosen).toStdString();
    }
    if (!path || recorder)
        return;
    ::Result<std::unique_ptr<RecordWriter>> opened = RecordWriter::Open(*path);
    if (!opened) {
        // Nested loop: ticks and replies go on meanwhile, unrecorded.
        AfxMessageBox(ShownText(opened.Error()));
        return;
    }
    recorder = std::move(*opened);
    recordingStarted = std::chrono::system_clock::now();
    results.Reset();
    gaps = {};
}

void RecordFeature::OnStandingsShown(const AnsweredReply& reply)
{
    if (!recorder || reply.server.empty())
        return;
    // Another server's replies neither end nor start the first one's match.
    if (reply.server != resultsServer) {
        results.Reset();
        resultsServer = reply.server;
    }
    const ReplyMatchResult* ended = TrackMatchResult(results, reply);
    ::Result<bool> appended = true;
    if (const std::optional<RecordGap> gap = gaps.TakeGapBefore(reply))
        appended = recorder->Append(FormatGapLine(*gap, reply, recordingStarted));
    if (appended)
        appended = recorder->Append(FormatRecordLine(reply, recordingStarted));
    if (appended && ended)
        appended = recorder->Append(FormatFinalLine(*ended, reply, recordingStarted));
    if (appended)
        return;
    recorder.reset();
    // Shown once the reply's handling has ended rather than inside the socket's report; the
    // recording has stopped already, so the replies that arrive while it is open add no box.
    QTimer::singleShot(0, owner.window->GetSafeHwnd(), [message = ShownText(appended.Error())] {
        AfxMessageBox(message + "\n\nThe recording has stopped.");
    });
}

void RecordFeature::OnQueryFailed(const std::string& what,
                                  std::chrono::system_clock::time_point time)
{
    if (recorder)
        gaps.NoteFailure(time, what);
}
