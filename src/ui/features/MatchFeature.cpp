// SPDX-License-Identifier: GPL-2.0-or-later
// The match bar under the described layout, and the kept final result.
#include "ui/features/MatchFeature.h"

#include "framework/Wnd.h"
#include "ui/features/MatchBarText.h"
#include "ui/features/StandingsClipboard.h"
#include "ui/features/WindowChoices.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

MatchFeature::MatchFeature(const FeatureOwner& owner) : owner(owner)
{}

void MatchFeature::OnInitDialog(QWidget* dialog)
{
    describedHeight = dialog->height();
    if (barAtStart)
        ShowBar(true);
}

void MatchFeature::OnStandingsShown(const AnsweredReply& reply)
{
    // Another server's replies start a new watch: its matches are not this one's.
    if (lastReply && lastReply->server != reply.server)
        tracker.Reset();
    tracker.Add(MatchStatusValue(reply.standings.model.serverInfo),
                FragsShown(reply.standings.model), reply, reply.time);
    lastReply = reply;
    UpdateBar();
}

void MatchFeature::ToggleBar()
{
    ShowBar(!barShown);
    SaveMatchBarChoice(barShown);
}

void MatchFeature::ShowBar(bool shown)
{
    QWidget* dialog = owner.window->GetSafeHwnd();
    if (shown == barShown || !dialog)
        return;
    if (!bar) {
        bar = new QLabel(dialog);
        bar->setObjectName(QStringLiteral("matchBar"));
        bar->setTextFormat(Qt::PlainText); // server text is never markup
        bar->setFrameShape(QFrame::StyledPanel);
        bar->setFrameShadow(QFrame::Sunken);
    }
    // Under the described layout, as wide as it, left and right margins alike; the layout above
    // does not move, and a resized window keeps the bar where it is, as it keeps the controls.
    const int margin = QFontMetrics(dialog->font()).averageCharWidth() * 7 / 4;
    const int height = QFontMetrics(dialog->font()).height() + 8;
    bar->setGeometry(margin, describedHeight, dialog->width() - 2 * margin, height);
    const int grown = height + margin / 2;
    dialog->resize(dialog->width(), dialog->height() + (shown ? grown : -grown));
    bar->setVisible(shown);
    barShown = shown;
    UpdateBar();
}

void MatchFeature::UpdateBar()
{
    if (!bar || !barShown)
        return;
    if (!lastReply) {
        bar->clear();
        bar->setAccessibleName(QStringLiteral("Match: no reply yet"));
        return;
    }
    const std::optional<MatchResult<AnsweredReply>>& result = tracker.Result();
    const MatchBarText text = MakeMatchBarText(*lastReply, result ? &*result : nullptr);
    bar->setText(QString::fromStdString(text.shown));
    // One text a screen reader reads whole, in words rather than signs.
    bar->setAccessibleName(QString::fromStdString("Match: " + text.spoken));
}

void MatchFeature::CopyFinalResult()
{
    const std::optional<MatchResult<AnsweredReply>>& result = tracker.Result();
    if (!result)
        return;
    QGuiApplication::clipboard()->setMimeData(StandingsMimeData(result->standings).release());
}
