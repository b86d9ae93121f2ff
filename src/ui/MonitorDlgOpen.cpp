// SPDX-License-Identifier: GPL-2.0-or-later
// Opening a server by name or address (the Servers dialog, the command line): the switch from the
// watched server, the name looked up without blocking, the server's team setup given back.
#include "framework/MessageBox.h"
#include "net/HostLookup.h"
#include "res/ResourceIds.h"
#include "status/DecimalText.h"
#include "status/ReadableText.h"
#include "ui/MonitorDlg.h"
#include "ui/features/ServerToOpen.h"

#include <algorithm>

void CMonitorDlg::OpenServer(const ServerToOpen& server, bool watch, std::optional<in_addr> address,
                             std::optional<TeamSetup> teamSetup)
{
    const std::optional<in_addr> numeric = NumericIpv4(server.host);
    if (!address)
        address = numeric;
    if (!address) {
        if (!openResolver)
            openResolver = MakeOpenResolver();
        // A later open replaces this one: its answer never comes.
        openResolver->Start(server.host, [this, server, watch,
                                          teamSetup](const HostLookupAnswer& answer) {
            if (answer.address) {
                OpenServer(server, watch, answer.address, teamSetup);
            } else if (!answer.addresses.empty()) {
                ShowQueryBox([&server] {
                    AfxMessageBox("Tallyhawk watches IPv4 servers; " + server.host +
                                  " has IPv6 addresses only. tallyhawk-query asks IPv6 servers.");
                });
            } else {
                ShowQueryBox([] { AfxMessageBox("Failed on Connection Phase"); });
            }
        });
        return;
    }

    // What the person typed is kept, the team entries of the server left included, and a refused
    // entry is told before the switch.
    const bool saved = UpdateData(Direction::Save);
    if (stopButton.IsWindowEnabled())
        OnStop();
    hostText = DottedIpv4(*address);
    portText = std::to_string(server.port);
    openedName.reset();
    lookedUpAddress.reset();
    if (!numeric) {
        openedName = OpenedName{server.host, hostText};
        lookedUpAddress =
            LookedUpAddress{server.host, *address, std::chrono::steady_clock::now(), true};
    }
    if (teamSetup) {
        if (teamModeChosen)
            teamSetup->mode = ShownTeamMode();
        RestoreTeamSetup(*teamSetup);
    }
    UpdateData(Direction::Load);
    if (watch && saved)
        OnWatchServer();
}

std::unique_ptr<HostResolver> CMonitorDlg::MakeOpenResolver() const
{
    return MakeBackgroundHostResolver(options.openLookUp ? options.openLookUp
                                                         : HostLookUp(LookUpAnyAddress));
}

const std::string& CMonitorDlg::HostToLookUp() const
{
    return openedName && openedName->address == hostText ? openedName->name : hostText;
}

std::optional<std::string> CMonitorDlg::ServerNameInFields() const
{
    const std::optional<WatchedServer> server = ServerInFields();
    if (!server)
        return std::nullopt;
    return AsciiLowerCase(HostToLookUp()) + ":" + std::to_string(server->port);
}

TeamSetup CMonitorDlg::CurrentTeamSetup() const
{
    TeamSetup setup{ShownTeamMode(), savedColor, savedSkin, savedTeam};
    // The mode shown keeps its entries in the fields until a switch saves them.
    const TeamTexts shown = {team1Text, team2Text, team3Text};
    switch (setup.mode) {
    case TeamMode::Color:
        for (std::size_t team = 0; team < shown.size(); ++team)
            setup.colors[team] = DecimalTextToInt(shown[team]);
        break;
    case TeamMode::Skin:
        setup.skins = shown;
        break;
    case TeamMode::Team:
        setup.teams = shown;
        break;
    }
    return setup;
}

void CMonitorDlg::RestoreTeamSetup(const TeamSetup& setup)
{
    savedColor = setup.colors;
    savedSkin = setup.skins;
    savedTeam = setup.teams;
    // The fields first show their own mode's restored entries, so that the switch below keeps
    // those rather than what was typed for another server.
    const TeamMode shown = ShownTeamMode();
    const std::string stem = shown == TeamMode::Color  ? "Color"
                             : shown == TeamMode::Skin ? "Skin "
                                                       : "Team ";
    ShowTeamFields(shown, stem,
                   shown == TeamMode::Color
                       ? TeamTexts{std::to_string(savedColor[0]), std::to_string(savedColor[1]),
                                   std::to_string(savedColor[2])}
                   : shown == TeamMode::Skin ? savedSkin
                                             : savedTeam);
    if (setup.mode == shown)
        return;
    struct Switch
    {
        TeamMode mode;
        int radioId;
        void (CMonitorDlg::*handler)();
    };
    constexpr Switch kSwitches[] = {
        {TeamMode::Color, kColorRadioId, &CMonitorDlg::OnColorMode},
        {TeamMode::Skin, kSkinRadioId, &CMonitorDlg::OnSkinMode},
        {TeamMode::Team, kTeamRadioId, &CMonitorDlg::OnTeamMode},
    };
    for (const Switch& entry : kSwitches) {
        if (entry.mode != setup.mode)
            continue;
        CheckRadioButton(kColorRadioId, kTeamRadioId, entry.radioId);
        (this->*entry.handler)();
    }
}
