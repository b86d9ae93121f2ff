// SPDX-License-Identifier: GPL-2.0-or-later
// The book in the settings file: servers/<segment>/address, hostname, players, maxClients,
// lastWatched (ISO 8601 UTC with milliseconds), favourite ("true" or "false"), and teams/mode
// ("color", "skin" or "team"), teams/color1..3, teams/skin1..3, teams/team1..3.
//
// Each write is one QSettings sync, which is what keeps the file whole and the windows' changes
// apart: under a lock file beside it, QSettings reads the file again if another process changed
// it, lays only this object's changed keys over it, and writes the result to a temporary file
// that it renames over the old one (QSaveFile; atomic sync is QSettings' default). A crash
// mid-write leaves the old file; another window's keys are never overwritten from a stale copy.
#include "ui/features/ServerBook.h"

#include "report/LocalTime.h"
#include "ui/features/UserSettings.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <utility>

namespace {

using std::chrono::system_clock;

const QString kServersGroup = QStringLiteral("servers");
const QString kAddressKey = QStringLiteral("address");
const QString kHostnameKey = QStringLiteral("hostname");
const QString kPlayersKey = QStringLiteral("players");
const QString kMaxClientsKey = QStringLiteral("maxClients");
const QString kLastWatchedKey = QStringLiteral("lastWatched");
const QString kFavouriteKey = QStringLiteral("favourite");
const QString kTeamsGroup = QStringLiteral("teams");
const QString kModeKey = QStringLiteral("teams/mode");
const std::array<QString, 3> kColorKeys{
    QStringLiteral("teams/color1"), QStringLiteral("teams/color2"), QStringLiteral("teams/color3")};
const std::array<QString, 3> kSkinKeys{QStringLiteral("teams/skin1"), QStringLiteral("teams/skin2"),
                                       QStringLiteral("teams/skin3")};
const std::array<QString, 3> kTeamKeys{QStringLiteral("teams/team1"), QStringLiteral("teams/team2"),
                                       QStringLiteral("teams/team3")};

constexpr std::array<std::pair<TeamMode, const char*>, 3> kModeWords{{
    {TeamMode::Color, "color"},
    {TeamMode::Skin, "skin"},
    {TeamMode::Team, "team"},
}};

// A name is one key segment whatever its bytes: a-z, 0-9, '.' and '-' stand for themselves, any
// other byte is '_' and two upper-case hex digits. Upper-case letters are escaped too, for the
// settings backends that compare keys without regard to case (the Windows registry).
bool StandsForItself(unsigned byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '.' ||
           byte == '-';
}

QString SegmentOf(const std::string& name)
{
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    QString segment;
    segment.reserve(static_cast<qsizetype>(name.size()));
    for (const char character : name) {
        const auto byte = static_cast<unsigned char>(character);
        if (StandsForItself(byte)) {
            segment += QLatin1Char(static_cast<char>(byte));
        } else {
            segment += QLatin1Char('_');
            segment += QLatin1Char(kHexDigits[byte >> 4]);
            segment += QLatin1Char(kHexDigits[byte & 0xF]);
        }
    }
    return segment;
}

int HexValue(QChar digit)
{
    const char16_t code = digit.unicode();
    if (code >= '0' && code <= '9')
        return code - '0';
    if (code >= 'A' && code <= 'F')
        return code - 'A' + 10;
    return -1;
}

// Nothing for a segment SegmentOf would not have made (a hand-edited group): each entry listed
// must be found again under its name.
std::optional<std::string> NameOf(const QString& segment)
{
    std::string name;
    for (qsizetype at = 0; at < segment.size(); ++at) {
        const char16_t code = segment[at].unicode();
        if (StandsForItself(code)) {
            name += static_cast<char>(code);
            continue;
        }
        if (code != '_' || at + 2 >= segment.size())
            return std::nullopt;
        const int high = HexValue(segment[at + 1]);
        const int low = HexValue(segment[at + 2]);
        if (high < 0 || low < 0 || StandsForItself(static_cast<unsigned>(high * 16 + low)))
            return std::nullopt;
        name += static_cast<char>(high * 16 + low);
        at += 2;
    }
    if (name.empty())
        return std::nullopt;
    return name;
}

QString GroupOf(const QString& segment)
{
    return kServersGroup + QLatin1Char('/') + segment;
}

QString KeyOf(const QString& segment, const QString& key)
{
    return GroupOf(segment) + QLatin1Char('/') + key;
}

QString TimeText(system_clock::time_point time)
{
    const auto milliseconds =
        std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toString(Qt::ISODateWithMs);
}

std::optional<QString> NonEmpty(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return QString::fromStdString(text);
}

std::optional<QString> NumberText(std::optional<int> number)
{
    if (!number)
        return std::nullopt;
    return QString::number(*number);
}

// Reading: a value that is missing or cannot be read gives the field's default.

QString Text(const QSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::QStringList) // a hand-written comma outside quotes
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

std::optional<int> Number(const QSettings& settings, const QString& key)
{
    bool ok = false;
    const int number = Text(settings, key).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool Favourite(const QSettings& settings, const QString& segment)
{
    return Text(settings, KeyOf(segment, kFavouriteKey)) == QLatin1String("true");
}

system_clock::time_point LastWatched(const QSettings& settings, const QString& segment)
{
    // The parse wants the offset and bounds the year: a torn text, or a year the clock cannot
    // hold, reads as no time rather than as a wrong one.
    const Result<system_clock::time_point> time =
        ParseIsoTime(Text(settings, KeyOf(segment, kLastWatchedKey)).toStdString());
    return time ? *time : system_clock::time_point{};
}

std::optional<TeamSetup> ReadTeamSetup(QSettings& settings, const QString& segment)
{
    settings.beginGroup(KeyOf(segment, kTeamsGroup));
    const bool kept = !settings.childKeys().isEmpty();
    settings.endGroup();
    if (!kept)
        return std::nullopt;
    TeamSetup setup;
    const QString mode = Text(settings, KeyOf(segment, kModeKey));
    for (const auto& [teamMode, word] : kModeWords)
        if (mode == QLatin1String(word))
            setup.mode = teamMode;
    for (std::size_t team = 0; team < 3; ++team) {
        setup.colors[team] = Number(settings, KeyOf(segment, kColorKeys[team])).value_or(0);
        setup.skins[team] = Text(settings, KeyOf(segment, kSkinKeys[team])).toStdString();
        setup.teams[team] = Text(settings, KeyOf(segment, kTeamKeys[team])).toStdString();
    }
    return setup;
}

ServerBookEntry ReadEntry(QSettings& settings, const QString& segment, std::string name)
{
    ServerBookEntry entry;
    entry.name = std::move(name);
    entry.address = Text(settings, KeyOf(segment, kAddressKey)).toStdString();
    entry.hostname = Text(settings, KeyOf(segment, kHostnameKey)).toStdString();
    entry.players = Number(settings, KeyOf(segment, kPlayersKey));
    entry.maxClients = Number(settings, KeyOf(segment, kMaxClientsKey));
    entry.lastWatched = LastWatched(settings, segment);
    entry.favourite = Favourite(settings, segment);
    entry.teamSetup = ReadTeamSetup(settings, segment);
    return entry;
}

bool Holds(QSettings& settings, const QString& segment)
{
    settings.beginGroup(GroupOf(segment));
    const bool held = !settings.childKeys().isEmpty() || !settings.childGroups().isEmpty();
    settings.endGroup();
    return held;
}

// What ordering and the limit need of an entry, read for every one: a hand-edited file of
// thousands of entries costs two lookups each, and only the entries returned are read in full.
struct Listed
{
    std::string name;
    QString segment;
    bool favourite = false;
    system_clock::time_point lastWatched;
};

bool ComesBefore(const Listed& first, const Listed& second)
{
    if (first.favourite != second.favourite)
        return first.favourite;
    if (first.lastWatched != second.lastWatched)
        return first.lastWatched > second.lastWatched;
    return first.name < second.name;
}

std::vector<Listed> ListInOrder(QSettings& settings)
{
    settings.beginGroup(kServersGroup);
    const QStringList segments = settings.childGroups();
    settings.endGroup();
    std::vector<Listed> listed;
    listed.reserve(static_cast<std::size_t>(segments.size()));
    for (const QString& segment : segments)
        if (std::optional<std::string> name = NameOf(segment))
            listed.push_back({std::move(*name), segment, Favourite(settings, segment),
                              LastWatched(settings, segment)});
    std::sort(listed.begin(), listed.end(), ComesBefore);
    return listed;
}

// Gives `key` the text, or takes the key away for none, unless the file holds that already.
// Comparing the text as the file keeps it makes a repeated call write nothing, whatever the text.
void Put(QSettings& settings, const QString& key, const std::optional<QString>& text)
{
    if (!text)
        settings.remove(key); // nothing to write when the key is not there
    else if (!settings.contains(key) || settings.value(key).toString() != *text)
        settings.setValue(key, *text);
}

// Drops the oldest non-favourites beyond the limit, keeping `watched` whatever its time.
void DropOldest(QSettings& settings, const std::string& watched)
{
    int kept = 1; // `watched`
    for (const Listed& entry : ListInOrder(settings)) {
        if (entry.favourite || entry.name == watched)
            continue;
        if (kept < ServerBook::kRecentLimit)
            ++kept;
        else
            settings.remove(GroupOf(entry.segment));
    }
}

} // namespace

std::vector<ServerBookEntry> ServerBook::Entries() const
{
    QSettings settings = UserSettings();
    std::vector<ServerBookEntry> entries;
    int others = 0;
    for (Listed& listed : ListInOrder(settings)) {
        if (!listed.favourite && ++others > kRecentLimit)
            break; // the favourites came first
        entries.push_back(ReadEntry(settings, listed.segment, std::move(listed.name)));
    }
    return entries;
}

std::optional<ServerBookEntry> ServerBook::Find(const std::string& name) const
{
    if (name.empty())
        return std::nullopt;
    QSettings settings = UserSettings();
    const QString segment = SegmentOf(name);
    if (!Holds(settings, segment))
        return std::nullopt;
    return ReadEntry(settings, segment, name);
}

void ServerBook::NoteWatched(const std::string& name, const std::string& address,
                             system_clock::time_point when)
{
    if (name.empty())
        return;
    QSettings settings = UserSettings();
    const QString segment = SegmentOf(name);
    Put(settings, KeyOf(segment, kAddressKey), NonEmpty(address));
    Put(settings, KeyOf(segment, kLastWatchedKey), TimeText(when));
    DropOldest(settings, name);
    settings.sync();
}

void ServerBook::NoteServerState(const std::string& name, const std::string& hostname,
                                 std::optional<int> players, std::optional<int> maxClients)
{
    if (name.empty())
        return;
    QSettings settings = UserSettings();
    const QString segment = SegmentOf(name);
    if (!Holds(settings, segment))
        return;
    Put(settings, KeyOf(segment, kHostnameKey), NonEmpty(hostname));
    Put(settings, KeyOf(segment, kPlayersKey), NumberText(players));
    Put(settings, KeyOf(segment, kMaxClientsKey), NumberText(maxClients));
    settings.sync(); // writes nothing when nothing was put
}

void ServerBook::SetFavourite(const std::string& name, bool favourite)
{
    if (name.empty())
        return;
    QSettings settings = UserSettings();
    const QString segment = SegmentOf(name);
    if (!Holds(settings, segment) || Favourite(settings, segment) == favourite)
        return;
    settings.setValue(KeyOf(segment, kFavouriteKey),
                      favourite ? QStringLiteral("true") : QStringLiteral("false"));
    settings.sync();
}

void ServerBook::SaveTeamSetup(const std::string& name, const TeamSetup& setup)
{
    if (name.empty())
        return;
    QSettings settings = UserSettings();
    const QString segment = SegmentOf(name);
    if (!Holds(settings, segment))
        return;
    for (const auto& [teamMode, word] : kModeWords)
        if (teamMode == setup.mode)
            Put(settings, KeyOf(segment, kModeKey), QString::fromLatin1(word));
    for (std::size_t team = 0; team < 3; ++team) {
        Put(settings, KeyOf(segment, kColorKeys[team]), QString::number(setup.colors[team]));
        Put(settings, KeyOf(segment, kSkinKeys[team]), NonEmpty(setup.skins[team]));
        Put(settings, KeyOf(segment, kTeamKeys[team]), NonEmpty(setup.teams[team]));
    }
    settings.sync();
}

void ServerBook::Remove(const std::string& name)
{
    if (name.empty())
        return;
    QSettings settings = UserSettings();
    settings.remove(GroupOf(SegmentOf(name)));
    settings.sync();
}
