// SPDX-License-Identifier: GPL-2.0-or-later
// The Find a Game window: its controls, the round's progress and rows, and the once-a-minute
// round that tells of games forming.
#include "ui/features/FindGameWindow.h"

#include "framework/Text.h"
#include "status/MasterList.h"
#include "ui/features/GameFilterModel.h"
#include "ui/features/GameTableModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The players a game needs before it is told of, unless the person says otherwise.
constexpr int kDefaultAlertPlayers = 4;

// Formats the round's count for the status label: 12 answered of 40 servers gives "12 of 40
// answered".
QString Counted(std::size_t answered, std::size_t servers)
{
    return QStringLiteral("%1 of %2 answered").arg(answered).arg(servers);
}

} // namespace

// Members are initialised in declaration order, so actions is moved in before search copies its
// makeResolver. The two lambdas send the search's progress and its end back into this window, and
// search never calls them from inside Start or Cancel.
FindGameWindow::FindGameWindow(FindGameActions givenActions, QWidget* parent)
    : QWidget(parent, Qt::Window), actions(std::move(givenActions)),
      search(
          actions.makeResolver,
          [this](const GameSearchProgress& progressed) { OnProgress(progressed); },
          [this](const GameSearchOutcome& outcome) { OnFinished(outcome); })
{
    setWindowTitle(QStringLiteral("Find a Game"));
    // Filled with the community masters; SetMasters may replace the list before the next Refresh.
    for (std::string_view master : kCommunityMasters)
        masters.emplace_back(master);

    filter = new QLineEdit;
    filter->setAccessibleName(QStringLiteral("Filter"));
    filter->setAccessibleDescription(
        QStringLiteral("Part of a server name, a map or a player name"));
    filter->setPlaceholderText(QStringLiteral("Server, map or player"));
    filter->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"));
    filterLabel->setBuddy(filter);
    withPlayers = new QCheckBox(QStringLiteral("With &players"));
    withPlayers->setAccessibleName(QStringLiteral("With players"));

    // The table shows the filter proxy, not the rows, so each proxy index must go through
    // mapToSource before it names a row of rows.
    rows = new GameTableModel(this);
    shown = new GameFilterModel(this);
    shown->setSourceModel(rows);
    table = new QTableView;
    table->setAccessibleName(QStringLiteral("Servers found"));
    table->setModel(shown);
    table->setSortingEnabled(true);
    // Most players first, so the busiest servers lead the list after each round.
    table->sortByColumn(GameTableModel::Players, Qt::DescendingOrder);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false); // Tab leaves the table for the buttons
    table->verticalHeader()->hide();
    table->setWordWrap(false);
    // One line a row, as a list of servers reads.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    // Every column as wide as its texts; the hostname, the longest, takes the room left.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(GameTableModel::Hostname, QHeaderView::Stretch);

    progress = new QProgressBar;
    progress->setAccessibleName(QStringLiteral("Servers answered"));
    // A range of 0 to 1 at 0 draws an empty bar; 0 to 0, as Refresh sets it, would draw a busy
    // one.
    progress->setRange(0, 1);
    progress->setValue(0);
    status = new QLabel(QStringLiteral("Press Refresh to ask the masters"));
    status->setAccessibleName(QStringLiteral("Status"));

    refreshButton = new QPushButton(QStringLiteral("&Refresh"));
    cancelButton = new QPushButton(QStringLiteral("&Cancel"));
    observeButton = new QPushButton(QStringLiteral("&Observe"));
    for (QPushButton* button : {refreshButton, cancelButton, observeButton})
        button->setAccessibleName(button->text().remove(QLatin1Char('&')));
    observeButton->setAccessibleDescription(
        QStringLiteral("Opens the selected server in your QuakeWorld client"));

    alertCheck = new QCheckBox(QStringLiteral("&Tell me when a game forms"));
    alertCheck->setAccessibleName(QStringLiteral("Tell me when a game forms"));
    alertPlayers = new QSpinBox;
    // Zero shows the special text, and Wanted then sets no minimum.
    alertPlayers->setRange(0, 64);
    alertPlayers->setValue(kDefaultAlertPlayers);
    alertPlayers->setSpecialValueText(QStringLiteral("any number of"));
    alertPlayers->setAccessibleName(QStringLiteral("At least this many players"));
    auto* playersLabel = new QLabel(QStringLiteral("at &least"));
    playersLabel->setBuddy(alertPlayers);
    alertPlayer = new QLineEdit;
    alertPlayer->setAccessibleName(QStringLiteral("With this player"));
    alertPlayer->setPlaceholderText(QStringLiteral("anyone"));
    auto* playerLabel = new QLabel(QStringLiteral("players, with pla&yer"));
    playerLabel->setBuddy(alertPlayer);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(filter, 1);
    filterRow->addWidget(withPlayers);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progress);
    progressRow->addWidget(status, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(refreshButton);
    buttonRow->addWidget(cancelButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(observeButton);
    auto* alertRow = new QHBoxLayout;
    alertRow->addWidget(alertCheck);
    alertRow->addWidget(playersLabel);
    alertRow->addWidget(alertPlayers);
    alertRow->addWidget(playerLabel);
    alertRow->addWidget(alertPlayer, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(table, 1);
    layout->addLayout(progressRow);
    layout->addLayout(buttonRow);
    layout->addLayout(alertRow);

    // Tab visits the controls in the order they are laid out, from top to bottom.
    QWidget::setTabOrder(filter, withPlayers);
    QWidget::setTabOrder(withPlayers, table);
    QWidget::setTabOrder(table, refreshButton);
    QWidget::setTabOrder(refreshButton, cancelButton);
    QWidget::setTabOrder(cancelButton, observeButton);
    QWidget::setTabOrder(observeButton, alertCheck);
    QWidget::setTabOrder(alertCheck, alertPlayers);
    QWidget::setTabOrder(alertPlayers, alertPlayer);

    // The filter's text and checkbox go straight to the proxy, which filters again on each change.
    connect(filter, &QLineEdit::textChanged, shown, &GameFilterModel::SetText);
    connect(withPlayers, &QCheckBox::toggled, shown, &GameFilterModel::SetWithPlayers);
    connect(table, &QTableView::activated, this, [this](const QModelIndex& index) {
        // Maps the activated proxy row back to its source row: after sorting or filtering, proxy
        // row 0 may be source row 5.
        if (index.isValid() && actions.watch)
            actions.watch(rows->Row(shown->mapToSource(index).row()));
    });
    // Observe is enabled only while a row is selected.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateButtons(); });
    connect(refreshButton, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(observeButton, &QPushButton::clicked, this, [this] {
        if (const ServerSummary* server = SelectedServer(); server && actions.observe)
            actions.observe(*server);
    });
    connect(alertCheck, &QCheckBox::toggled, this, [this](bool on) { OnAlertToggled(on); });
    alertTimer.setInterval(kGameAlertInterval);
    connect(&alertTimer, &QTimer::timeout, this, [this] {
        // A round still under way is left to finish, because Refresh would drop it through Start's
        // Cancel.
        if (!search.Running())
            Refresh();
    });
    resize(760, 480);
    // There is no round and no selection yet, so Cancel and Observe start disabled.
    UpdateButtons();
}

FindGameWindow::~FindGameWindow() = default;

void FindGameWindow::Refresh()
{
    // Start cancels any round under way first, so pressing Refresh twice restarts the round
    // instead of running two.
    search.Start(masters);
    progress->setRange(0, 0); // busy until the masters have answered
    status->setText(QStringLiteral("Asking the masters..."));
    UpdateButtons();
}

void FindGameWindow::Cancel()
{
    // Nothing to do when idle, so a finished round's status text is kept.
    if (!search.Running())
        return;
    search.Cancel();
    // Back from the busy range to an empty bar.
    progress->setRange(0, 1);
    progress->setValue(0);
    status->setText(QStringLiteral("Cancelled"));
    UpdateButtons();
}

const ServerSummary* FindGameWindow::SelectedServer() const
{
    // Single selection makes the first selected row the only one.
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return nullptr;
    // The pointer points into rows' vector and stays valid only until SetRows replaces that vector
    // at the next complete round.
    return &rows->Row(shown->mapToSource(selected.first()).row());
}

bool FindGameWindow::SelectServer(const std::string& address)
{
    // Walks the proxy's rows, so a server the filter hides is not found and false comes back.
    for (int row = 0; row < shown->rowCount(); ++row) {
        const QModelIndex index = shown->index(row, 0);
        if (rows->Row(shown->mapToSource(index).row()).address == address) {
            // selectRow takes the proxy row, the same numbering the view uses.
            table->selectRow(row);
            table->scrollTo(index);
            return true;
        }
    }
    return false;
}

void FindGameWindow::OnProgress(const GameSearchProgress& progressed)
{
    // While the masters are asked the bar stays busy; only the servers' step has counts to show.
    if (progressed.askingMasters)
        return;
    // For example, 12 of 40 servers answered gives a range of 0 to 40 at 12.
    progress->setRange(0, static_cast<int>(progressed.counts.servers));
    progress->setValue(static_cast<int>(progressed.counts.answered));
    status->setText(Counted(progressed.counts.answered, progressed.counts.servers));
}

void FindGameWindow::OnFinished(const GameSearchOutcome& outcome)
{
    // At least 1, so a round that listed nothing draws an empty bar rather than a busy one: listed
    // 0 gives a range of 0 to 1.
    progress->setRange(0, std::max<int>(1, static_cast<int>(outcome.listed)));
    // On failure the old rows stay in the table and no alert is checked.
    if (!outcome.failure.empty()) {
        progress->setValue(0);
        status->setText(QString::fromStdString(outcome.failure));
        UpdateButtons();
        return;
    }
    // Counts the servers whose non-empty reply made a row, against every server asked.
    progress->setValue(static_cast<int>(outcome.answered.size()));
    status->setText(Counted(outcome.answered.size(), outcome.listed));
    // The new rows replace the old ones, so any pointer SelectedServer gave out before is stale
    // after this.
    rows->SetRows(outcome.answered);
    // Only a complete round says which servers stopped matching.
    if (alertCheck->isChecked())
        TellFormingGames(outcome.answered);
    UpdateButtons();
}

void FindGameWindow::OnAlertToggled(bool on)
{
    // The stored set is emptied on every toggle, so the next complete round compares against
    // nothing rather than against a round from before the alert was last off.
    matching.clear();
    if (!on) {
        alertTimer.stop();
        return;
    }
    // Starts the minute's wait and, unless a round is already running, asks at once instead of
    // after the first minute.
    alertTimer.start();
    if (!search.Running())
        Refresh();
}

GameWanted FindGameWindow::Wanted() const
{
    GameWanted wanted;
    // 0 is "any number of", so minPlayers keeps its default.
    if (alertPlayers->value() > 0)
        wanted.minPlayers = alertPlayers->value();
    // The name is trimmed, so spaces typed around it do not stop a match; an empty field gives
    // empty bytes.
    wanted.player = ToBytes(alertPlayer->text().trimmed());
    return wanted;
}

void FindGameWindow::TellFormingGames(const std::vector<ServerSummary>& answered)
{
    const GameWanted wanted = Wanted();
    // matching is replaced by this round's set, so the next round compares against this one.
    FormingRound round = NewlyFormingGames(matching, answered, wanted);
    matching = std::move(round.matching);
    // With nothing newly forming, or no one to notify, the set has still been updated.
    if (round.formed.empty() || !actions.notify)
        return;
    // One notification for the round: each would replace the one before it.
    QStringList lines;
    for (const ServerSummary& server : round.formed)
        lines << ToUnicode(FormingGameText(server, wanted));
    // One game's own line becomes the summary; three games give "3 games are forming", with their
    // three lines below it in the body.
    const QString summary = lines.size() == 1
                                ? lines.first()
                                : QStringLiteral("%1 games are forming").arg(lines.size());
    // The notification offers the game through this window: it comes up, without taking the
    // focus from what the person is doing, with the first game selected, so Enter watches it.
    SelectServer(round.formed.front().address);
    // Only a hidden window gets the attribute, so showing it does not take the focus; a window
    // already visible is just raised.
    if (!isVisible())
        setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    raise();
    // Appended after the summary was chosen, so this line is not counted as a game.
    lines << (round.formed.size() == 1
                  ? QStringLiteral("Find a Game has it selected: Enter there watches it.")
                  : QStringLiteral("Find a Game has the first selected: Enter there watches it."));
    actions.notify(summary, lines.join(QLatin1Char('\n')));
}

void FindGameWindow::UpdateButtons()
{
    // Called after each change of round or selection, so the buttons follow both.
    cancelButton->setEnabled(search.Running());
    observeButton->setEnabled(SelectedServer() != nullptr);
}
