// SPDX-License-Identifier: GPL-2.0-or-later
// TimelineWindow: the timeline's own window, non-modal and resizable, opened from the monitor
// dialog's menus. It follows the current watch, or shows a match record opened from a file, and
// saves the picture as PNG or SVG. It remembers its size. GUI thread only. The monitor dialog
// makes it a window of its own widget, so that the modal dialog does not block it and it ends
// with that widget; the watch's model it borrows outlives that widget. A record chosen with "Open
// Record..." is read on a worker thread of the window's own, stopped and waited for when the
// window closes or ends.
#pragma once

#include "status/Result.h"
#include "ui/features/TimelineModel.h"

#include <QWidget>
#include <memory>
#include <string>

class QLabel;
class QProgressDialog;
class QPushButton;
class QThread;
class QTimer;
class TimelineView;

class TimelineWindow : public QWidget
{
public:
    // A top-level window owned by `parent` (null: by nobody).
    explicit TimelineWindow(const TimelineModel& watch, QWidget* parent = nullptr);
    ~TimelineWindow() override;

    // The watch's model has changed (a reply, a new watch): redraw when it is shown.
    void WatchChanged();

    // Shows the last recording of the record instead of the watch; fails naming the file and the
    // reason. A note about skipped lines is shown under the picture.
    Result<bool> OpenRecord(const std::string& path);
    // As OpenRecord, but read beside the event loop, with a progress box whose Cancel stops it
    // (as closing the window does); the record is shown once read, a failure in a message box.
    // A load still running is stopped first.
    void LoadRecord(const std::string& path);
    bool Loading() const { return loadThread != nullptr; }
    // PNG unless the name ends in ".svg"; the picture as the window shows it. In an SVG the
    // server and team texts are XML text, their control characters that XML cannot hold '?'.
    Result<bool> SavePicture(const QString& path) const;

    const TimelineModel& Shown() const;
    bool ShowingRecord() const { return showingRecord; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct LoadedRecord;
    struct RecordLoad;
    static Result<LoadedRecord> ReadRecord(const std::string& path,
                                           const RecordReadProgress& progress = {});
    void ShowRecord(LoadedRecord loaded, const std::string& path);
    void FinishLoad();
    void StopLoad();

    void OnOpenRecord();
    void OnSavePicture();
    void OnShowWatch();
    void ShownChanged();

    const TimelineModel& watch;
    TimelineModel record;
    bool showingRecord = false;
    std::string recordName;
    TimelineView* view;
    QLabel* note;
    QPushButton* showWatchButton;
    // While a record is read: what the worker shares with the window, the worker, the progress
    // box and the timer that moves it.
    std::shared_ptr<RecordLoad> load;
    QThread* loadThread = nullptr;
    QProgressDialog* progress = nullptr;
    QTimer* progressTimer = nullptr;
};
