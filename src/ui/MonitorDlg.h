// SPDX-License-Identifier: GPL-2.0-or-later
// CMonitorDlg: the program's main window, a modal dialog from its template. Its members hold the
// display state and are moved to and from the controls by DoDataExchange; handlers change the
// members and run the exchange. The dialog owns everything it uses, the query socket included.
// GUI thread only; handlers may be entered again while a message box of an earlier one is open.
#pragma once

#include "framework/Button.h"
#include "framework/ComboBox.h"
#include "framework/Dialog.h"
#include "framework/Edit.h"
#include "framework/Gdi.h"
#include "framework/ImageList.h"
#include "framework/ListBox.h"
#include "framework/ListCtrl.h"
#include "framework/Menu.h"
#include "net/ClientSocket.h"
#include "net/HostLookup.h"
#include "net/HostResolver.h"
#include "status/StandingsTotals.h"
#include "status/StatusModel.h"
#include "status/StatusWireFormat.h"
#include "status/TeamMode.h"
#include "status/WatchEvent.h"
#include "ui/WatchedServer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A dotted IPv4 literal of at most 15 characters: the host shown at start.
inline constexpr const char* kDefaultServerAddress = "127.0.0.1";
inline constexpr UINT kRefreshTimerId = 1;
inline constexpr int kMaxHostLength = 15;
inline constexpr std::int32_t kMinRefreshSeconds = 5;
inline constexpr std::int32_t kMaxRefreshSeconds = 1200;
// How long a looked-up address serves the ticks of one watch before the name is looked up again.
inline constexpr std::chrono::minutes kLookedUpAddressLifetime{5};

class WatchFailureBox;
class WindowFeatures;
struct ServerToOpen;

// How the dialog queries; chosen when it is built, changeable between watches.
struct MonitorOptions
{
    // The local UDP port of every query; tests choose 0 (any free port) so that they run beside a
    // window that is watching.
    unsigned queryLocalPort = kQueryLocalPort;
    // Looks host names up without blocking the window; tests give a stand-in. Null: the
    // system's resolver.
    std::unique_ptr<HostResolver> hostResolver = nullptr;
    // Looks up the names of servers opened by name (the Servers dialog, the command line), on a
    // thread of its own; tests give a stand-in. Null: the system's resolver, every family, so
    // that a server with IPv6 addresses alone is told apart from a name that does not resolve.
    HostLookUp openLookUp = nullptr;
};

class CMonitorDlg : public CDialog
{
public:
    explicit CMonitorDlg(MonitorOptions options = {});
    ~CMonitorDlg() override;

    // Fills the host and port fields before the window shows (the program's command line); a
    // field that is given nothing keeps its start value.
    void SetServer(std::optional<std::string> host, std::optional<std::string> port);
    // Opens `server`: a watch of another server stops, the host and port fields take the server
    // (a name's IPv4 address, looked up first without blocking the window unless `address` gives
    // it), `teamSetup` is restored through the mode switches, and when `watch` the watch starts.
    // The name stays the server's identity: the watch looks it up again as it does a name in the
    // host field, and the lists of servers name it. A failed look-up is told as the watch's is.
    void OpenServer(const ServerToOpen& server, bool watch,
                    std::optional<in_addr> address = std::nullopt,
                    std::optional<TeamSetup> teamSetup = std::nullopt);
    // "name:port" of the server in the fields, as the lists of servers keep it: the opened name
    // while the host field holds its address; nothing for an empty host or port 0.
    std::optional<std::string> ServerNameInFields() const;
    // The team mode shown and every mode's entries, the fields' as last saved.
    TeamSetup CurrentTeamSetup() const;

    // The alerts to tell from now on (the Alerts dialog's choice, or the command line's).
    void ChooseAlerts(const EventSelection& alerts);
    // The team mode the window starts in instead of Skin, for one run; call before DoModal.
    // A server's restored team setup keeps this mode too.
    void ChooseTeamMode(TeamMode mode)
    {
        startTeamMode = mode;
        teamModeChosen = true;
    }
    // Shows the match bar from the start (the kept choice, or the command line's for one run);
    // call before DoModal.
    void ShowMatchBarAtStart();

    // The options as they are now. A change takes effect at the next query cycle; a look-up
    // under way on a replaced resolver ends with its cycle. A null resolver: the system's.
    const MonitorOptions& Options() const { return options; }
    void SetQueryLocalPort(unsigned port) { options.queryLocalPort = port; }
    void SetHostResolver(std::unique_ptr<HostResolver> resolver);
    void SetOpenLookUp(HostLookUp lookUp)
    {
        options.openLookUp = std::move(lookUp);
        openResolver.reset();
    }

    // The parse's dialog side: reads `text` into the status model, then ComputeTotals,
    // SortPlayersByFrags, RefreshDisplay and the countdown step; an empty text is reported as the
    // failure "Server Did Not Respond" instead (ReportQueryFailure). Called once per SE_RECEIVED.
    void ParseStatusReply(std::string text);
    void ComputeTotals();
    void SortPlayersByFrags();
    // Rebuilds the rows, the serverinfo list (when infoRefreshCountdown is 0) and the totals
    // texts from the parsed state, then runs the exchange out, sparing what the person typed.
    // The selected player and the first row in view stay.
    void RefreshDisplay();
    // Shows no standings: the "Empty" row, blank totals, no server name and no settings.
    void ClearStandings();

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    const MessageMap& GetMessageMap() const override;

    // Handlers routed by the message map.
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnWatchServer();
    void OnTimer(UINT id);
    void OnAbout();
    HBRUSH OnControlColor(CDC* dc, CWnd* control, UINT kind);
    void OnChangeHost();
    void OnColorMode();
    void OnSkinMode();
    // The Team radio: totals by the players' team field, asked with the extended request.
    void OnTeamMode();
    void OnStop();
    void OnKillFocusPaste();
    void OnSetFocusPaste();
    void OnObserve();
    LRESULT OnSocketEvent(WPARAM wParam, LPARAM lParam);
    void OnContextMenu(int controlId, const QPoint& globalPosition);

    // Hands the features the reply the display now shows; after every parse of a reply, never
    // for a query that failed.
    void OnStandingsShown();

private:
    // Tests, benchmarks and the screenshot tool reach the members below through this one class
    // (tests/support/MonitorDlgSeam.h).
    friend class MonitorDlgSeam;

    // Control objects, attached to their controls by the first exchange.
    CListCtrl playerList;
    CButton observeButton;
    CButton watchButton;
    CComboBox portCombo;
    CEdit hostEdit;
    CButton stopButton;
    CListBox infoList;

    // Display state bound to controls; DoDataExchange pairs each with its control.
    std::int32_t refreshSeconds = 15;             // kMinRefreshSeconds to kMaxRefreshSeconds
    std::string hostText = kDefaultServerAddress; // at most kMaxHostLength characters
    std::string totalFragsText;
    std::string serverNameText;
    std::string team1Text;
    std::string team2Text;
    std::string team1TotalText;
    std::string team2TotalText;
    std::string portText = "27000";
    std::string timeText;
    std::string team1Label;
    std::string team2Label;
    std::string pasteText;
    std::string team3Text;
    std::string team3TotalText;
    std::string team3Label;

    HICON appIcon;                              // shared: never destroyed
    std::unique_ptr<CClientSocket> querySocket; // the query in progress
    // The 14 colour swatches, built at initialisation; owned here, borrowed by the player list.
    CImageList colorImages;

    // The status model as one value: players, playerCount, serverEmpty (initially set) and the
    // serverinfo table (infoKeys, infoValues, infoCount), so the reply reader is a pure
    // function over plain data.
    StatusModel status;
    StandingsTotals totals;
    std::int32_t infoRefreshCountdown = 0;    // the serverinfo list is rebuilt when it is 0
    std::array<std::int32_t, 3> savedColor{}; // team colours kept while Skin mode is shown
    std::array<std::string, 3> savedSkin;     // team skins kept while Color mode is shown
    TeamTexts savedTeam;                      // team names kept while another mode is shown
    // The names the last reply filled the Team fields with (status/ServerTeams.h); none before.
    std::optional<TeamTexts> filledTeam;
    TeamMode startTeamMode = TeamMode::Skin; // the mode the start-up steps end in
    bool teamModeChosen = false;             // the command line chose the mode for this run
    // The reading of the query in flight: Extended when it was sent in Team mode.
    StatusLayout queryLayout = StatusLayout::Plain;
    // The mode whose entries the team fields hold; none before the start-up switch. A press on
    // the radio button of this mode switches nothing.
    std::optional<TeamMode> teamFieldsMode;
    std::string replyText;
    UINT timerId = kRefreshTimerId; // the same for the dialog's whole life
    CBrush ctlBrush; // the coloured controls' black background, replaced at every ask

    // Shows a box of the watch (a cycle's failure, its exchange's validation). While one is open
    // its nested loop still delivers ticks, and each runs its cycle, so an unattended watch goes
    // on; but no second box of the watch opens (ReportQueryFailure, RunWatchCycle).
    void ShowQueryBox(const std::function<void()>& show);
    // Which box a failure shows: the application's (AfxMessageBox) or the window's own.
    enum class FailureBox
    {
        Application,
        Window,
    };
    // A query cycle failed, saying `words`: the features learn it, and a box shows it unless a
    // box of the watch is open already; that box then says how the watch fares.
    void ReportQueryFailure(const std::string& words, FailureBox box);
    // The same without a box of its own: for a cycle that ended unanswered.
    void NoteQueryFailure(const std::string& words);
    // What starts a query cycle: the person's press, or a tick of the refresh timer.
    enum class CycleStart
    {
        Press,
        Tick,
    };
    // The query cycle of Watch Server: save the fields, start the timer, query the server.
    void RunWatchCycle(CycleStart start);
    // Whether the report naming this handle identity comes from querySocket. Identities are
    // never reused, so a destroyed socket's identity matches no later one.
    bool IsQuerySocket(LPARAM handleIdentity) const;
    // Destroys the query socket and abandons a look-up of its server's name.
    void DestroyQuerySocket();
    // The rest of a query cycle once the server's address is known: connect and send.
    void ConnectAndSend(const in_addr& address);
    // The answer to the look-up the cycle of the socket `handleIdentity` started.
    void OnHostLookedUp(LPARAM handleIdentity, const HostLookupAnswer& answer);

    struct LookedUpAddress
    {
        std::string host;
        in_addr address{};
        std::chrono::steady_clock::time_point lookedUpAt;
        // Looked up by an open: serves that open's first cycle, before any reply has come.
        bool byOpen = false;
    };
    // A server opened by a name: the name, and the address the host field shows for it.
    struct OpenedName
    {
        std::string name;
        std::string address;
    };

    MonitorOptions options; // its resolver is never null
    int openQueryBoxes = 0;
    WatchFailureBox* openFailureBox = nullptr; // the failure box of the watch while it is open
    // The current cycle of the watch has had neither a reply nor a failure yet; a tick that
    // finds it so counts it failed, unanswered in time.
    bool awaitingReply = false;
    WatchedServer queryServer;                    // the server of the current query cycle
    std::optional<WatchedServer> standingsServer; // where the standings on screen came from
    bool queryAnswered = false;     // the current cycle's socket has delivered a reply
    bool hostLookupPending = false; // the current cycle waits for its server's address
    // The address of the watched host's name, kept for the following ticks of the watch while
    // its queries are answered.
    std::optional<LookedUpAddress> lookedUpAddress;
    // The name the host field's address was opened by; it applies while the field holds that
    // address.
    std::optional<OpenedName> openedName;
    // The host the watch looks up: the opened name while it applies, else the host field's text.
    const std::string& HostToLookUp() const;
    // Looks up the names of servers opened by name; its answer opens the server.
    std::unique_ptr<HostResolver> openResolver;
    std::unique_ptr<HostResolver> MakeOpenResolver() const;
    // The user id of each row of the player list, top to bottom; none for the "Empty" row.
    std::vector<std::optional<std::int32_t>> rowUserIds;

    // The server in the host and port fields as Watch Server reads them: nothing for an empty
    // host or port 0.
    std::optional<WatchedServer> ServerInFields() const;

    // The team mode the totals are taken with: the radio button that is on (Skin with none on).
    TeamMode ShownTeamMode() const;
    // Keeps the team fields as the entries of the mode they hold (`whenNone` before the start-up
    // switch), the other modes' entries untouched.
    void SaveTeamFields(TeamMode whenNone);
    // Shows `mode`'s entries in the team fields, labelled `labelStem` and the team's number.
    void ShowTeamFields(TeamMode mode, const std::string& labelStem, const TeamTexts& texts);
    // Gives every mode its entries of `setup` and shows `setup.mode`'s, through the mode switch
    // a click would run.
    void RestoreTeamSetup(const TeamSetup& setup);
    // In Team mode, fills the team fields with the server's teams by the filling rule.
    void FillTeamFields();

    // What the window does beyond the described dialog (ui/features/): copy and observe,
    // recording, the timeline, alerts, and their menu entries. Last, so it goes first.
    std::unique_ptr<WindowFeatures> features;
};
