// SPDX-License-Identifier: GPL-2.0-or-later
// The timeline window: a picture that fills it, a note line, and its buttons. The file dialogs
// and the error boxes run nested event loops: replies keep arriving and are added meanwhile. A
// record is read by a QThread that touches only the RecordLoad it shares with the window.
#include "ui/features/TimelineWindow.h"

#include "framework/MessageBox.h"
#include "framework/Text.h"
#include "ui/features/TimelineChart.h"
#include "ui/features/UserSettings.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QSvgGenerator>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <optional>

namespace {

const QSize kDefaultSize(720, 420);
const QSize kMinimumSize(320, 200);

const QString kSizeKey = QStringLiteral("timeline/size");

// The settings file may hold any size (edited by hand, or from a larger screen): one that is no
// size gives the first size, and any is held to the screen, where a huge one would cost
// gigabytes of window.
QSize RestoredSize(const QVariant& remembered, const QScreen* screen)
{
    QSize size = remembered.toSize();
    if (size.isEmpty())
        size = kDefaultSize;
    size = size.expandedTo(kMinimumSize);
    return screen ? size.boundedTo(screen->availableGeometry().size()) : size;
}

// Drawn text reaches the SVG with its control characters as they are. XML 1.0 has no way to
// write those (C0 other than tab, LF and CR), so they become '?': each is one byte in UTF-8, a
// byte no other character's encoding contains.
void ReplaceXmlForbiddenControls(QByteArray& utf8)
{
    for (char& byte : utf8)
        if (static_cast<unsigned char>(byte) < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            byte = '?';
}

} // namespace

// The picture, drawn anew from the model at each paint.
class TimelineView : public QWidget
{
public:
    explicit TimelineView(const TimelineWindow& window) : window(window)
    {
        setMinimumSize(200, 120);
        setFocusPolicy(Qt::StrongFocus); // so that a screen reader can reach its description
        setAccessibleName(QStringLiteral("Team totals over time"));
        setObjectName(QStringLiteral("timelineView"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TimelineChart(window.Shown(), QRectF(rect()), font()).Paint(painter);
    }

private:
    const TimelineWindow& window;
};

TimelineWindow::TimelineWindow(const TimelineModel& watch, QWidget* parent)
    : QWidget(parent, Qt::Window), watch(watch)
{
    view = new TimelineView(*this);
    note = new QLabel;
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    auto* openButton = new QPushButton(QStringLiteral("&Open Record..."));
    auto* saveButton = new QPushButton(QStringLiteral("&Save Picture..."));
    showWatchButton = new QPushButton(QStringLiteral("Show &Watch"));
    auto* closeButton = new QPushButton(QStringLiteral("Close"));
    connect(openButton, &QPushButton::clicked, this, [this] { OnOpenRecord(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { OnSavePicture(); });
    connect(showWatchButton, &QPushButton::clicked, this, [this] { OnShowWatch(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this,
            &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(showWatchButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view, 1);
    layout->addWidget(note);
    layout->addLayout(buttons);

    setMinimumSize(kMinimumSize);
    resize(RestoredSize(UserSettings().value(kSizeKey), screen()));
    ShownChanged();
}

// A record read, ready to be shown: built on the worker, so that the window only swaps it in.
struct TimelineWindow::LoadedRecord
{
    TimelineModel model;
    std::size_t recordings = 0;
    std::string notice;
};

// What the window and its worker share. The worker sets `result` before it ends; the window
// reads it only once the thread's end has been reported.
struct TimelineWindow::RecordLoad
{
    std::string path;
    std::atomic<bool> stop{false};
    std::atomic<int> permille{0};
    std::optional<Result<LoadedRecord>> result;
};

TimelineWindow::~TimelineWindow()
{
    StopLoad();
}

void TimelineWindow::WatchChanged()
{
    if (!showingRecord)
        ShownChanged();
}

const TimelineModel& TimelineWindow::Shown() const
{
    return showingRecord ? record : watch;
}

Result<TimelineWindow::LoadedRecord> TimelineWindow::ReadRecord(const std::string& path,
                                                                const RecordReadProgress& progress)
{
    const Result<RecordContents> contents = ReadRecordFile(path, progress);
    if (!contents)
        return Fail(contents.Error());
    return LoadedRecord{TimelineModel::FromRecord(contents->entries),
                        RecordingCount(contents->entries), contents->notice};
}

Result<bool> TimelineWindow::OpenRecord(const std::string& path)
{
    Result<LoadedRecord> loaded = ReadRecord(path);
    if (!loaded)
        return Fail(loaded.Error());
    ShowRecord(std::move(*loaded), path);
    return true;
}

void TimelineWindow::ShowRecord(LoadedRecord loaded, const std::string& path)
{
    record = std::move(loaded.model);
    showingRecord = true;
    recordName = path;
    QString text;
    if (loaded.recordings > 1)
        text = QStringLiteral("The file holds %1 recordings; the last one is shown. ")
                   .arg(loaded.recordings);
    text += QString::fromStdString(loaded.notice);
    note->setText(text.trimmed());
    ShownChanged();
}

void TimelineWindow::LoadRecord(const std::string& path)
{
    StopLoad();
    load = std::make_shared<RecordLoad>();
    load->path = path;
    loadThread = QThread::create([load = load] {
        load->result = ReadRecord(load->path, [&load](std::uintmax_t done, std::uintmax_t size) {
            if (size > 0)
                load->permille =
                    static_cast<int>(std::min<std::uintmax_t>(done * 1000 / size, 1000));
            return !load->stop;
        });
    });
    // Queued from the worker; the load it belongs to is held, so that the end of a load already
    // stopped is told apart from the end of the current one.
    connect(loadThread, &QThread::finished, this, [this, started = load] {
        if (started == load)
            FinishLoad();
    });

    const QString name = QFileInfo(QFile::decodeName(path.c_str())).fileName();
    progress = new QProgressDialog(this);
    progress->setWindowModality(Qt::NonModal);
    progress->setWindowTitle(QStringLiteral("Open Record"));
    progress->setLabelText(QStringLiteral("Reading %1...").arg(name));
    auto* bar = new QProgressBar;
    bar->setAccessibleName(QStringLiteral("Part of the record read"));
    progress->setBar(bar);
    progress->setRange(0, 1000);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(300); // a small record is read before the box would show
    connect(progress, &QProgressDialog::canceled, this, [this] { StopLoad(); });
    if (!progressTimer) {
        progressTimer = new QTimer(this);
        progressTimer->setInterval(100);
        connect(progressTimer, &QTimer::timeout, this, [this] {
            if (load && progress)
                progress->setValue(load->permille);
        });
    }
    progressTimer->start();
    progress->setValue(0);
    loadThread->start();
}

void TimelineWindow::FinishLoad()
{
    const std::shared_ptr<RecordLoad> finished = load;
    StopLoad();
    if (!finished->result)
        return;
    if (*finished->result)
        ShowRecord(std::move(**finished->result), finished->path);
    else
        // A nested loop: replies keep being added to the watch meanwhile.
        ShowMessageBox(this, ToBytes(QString::fromLocal8Bit(finished->result->Error())), "Timeline",
                       MB_OK | MB_ICONEXCLAMATION);
}

void TimelineWindow::StopLoad()
{
    if (!loadThread)
        return;
    load->stop = true;
    // The reader asks between pieces of a megabyte, so the wait is short.
    loadThread->wait();
    delete loadThread;
    loadThread = nullptr;
    load.reset();
    progressTimer->stop();
    // Perhaps inside the box's own Cancel signal: deleted once that has returned. Reset stops
    // the timer that would show it meanwhile.
    progress->reset();
    progress->hide();
    progress->deleteLater();
    progress = nullptr;
}

Result<bool> TimelineWindow::SavePicture(const QString& path) const
{
    const QSize size = view->size();
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QBuffer svg;
        svg.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(size);
        generator.setViewBox(bounds);
        // Qt writes these two as they are, as markup: the server and team texts in them are
        // escaped here.
        generator.setTitle(windowTitle().toHtmlEscaped());
        generator.setDescription(view->accessibleDescription().toHtmlEscaped());
        QPainter painter(&generator);
        TimelineChart(Shown(), bounds, view->font()).Paint(painter);
        painter.end();
        QByteArray bytes = svg.buffer();
        ReplaceXmlForbiddenControls(bytes);
        QSaveFile file(path);
        file.setDirectWriteFallback(true); // a file the person may write in a folder they may not
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return Fail(ToBytes(path) + ": cannot be written.");
        return true;
    }
    QImage image(size * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(&image);
    TimelineChart(Shown(), bounds, view->font()).Paint(painter);
    painter.end();
    if (!image.save(path, "PNG"))
        return Fail(ToBytes(path) + ": cannot be written.");
    return true;
}

void TimelineWindow::closeEvent(QCloseEvent* event)
{
    StopLoad();
    UserSettings().setValue(kSizeKey, size());
    event->accept();
}

void TimelineWindow::OnOpenRecord()
{
    // A nested loop: replies keep being added to the watch meanwhile.
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open Record"), QString(),
                                     QStringLiteral("Match records (*.jsonl);;All files (*)"));
    if (!path.isEmpty())
        LoadRecord(QFile::encodeName(path).toStdString());
}

void TimelineWindow::OnSavePicture()
{
    QString selectedFilter;
    // A nested loop: replies keep being added meanwhile; the picture saved is the latest.
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save Picture"), QStringLiteral("timeline.png"),
        QStringLiteral("PNG image (*.png);;SVG image (*.svg)"), &selectedFilter);
    if (path.isEmpty())
        return;
    const bool svg = selectedFilter.contains(QStringLiteral("svg"));
    if (QFileInfo(path).suffix().isEmpty())
        path += svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    const Result<bool> saved = SavePicture(path);
    if (!saved)
        // A nested loop, as above.
        ShowMessageBox(this, saved.Error(), "Timeline", MB_OK | MB_ICONEXCLAMATION);
}

void TimelineWindow::OnShowWatch()
{
    showingRecord = false;
    note->clear();
    ShownChanged();
}

void TimelineWindow::ShownChanged()
{
    const TimelineModel& shown = Shown();
    QString title = QStringLiteral("Timeline");
    if (!shown.Server().empty())
        title += QStringLiteral(" - ") + ToUnicode(shown.Server());
    if (showingRecord)
        title += QStringLiteral(" (record ") +
                 QFileInfo(QFile::decodeName(recordName.c_str())).fileName() + QStringLiteral(")");
    setWindowTitle(title);
    view->setAccessibleDescription(TimelineDescription(shown));
    showWatchButton->setEnabled(showingRecord);
    view->update();
}
