// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a match record back: leniently line by line, since the last line of a killed recording
// may be torn. A file is read in pieces and each line is bounded in length and depth before the
// JSON parser sees it, so that what a file holds cannot make a line costly.
#include "report/ByteText.h"
#include "report/DescriptorHandle.h"
#include "report/MatchRecord.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using std::chrono::system_clock;

// A file is read a piece of this size at a time.
constexpr std::size_t kReadPieceBytes = 1024 * 1024;

std::optional<std::string> BytesFrom(const nlohmann::json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return CodePointsToBytes(value.get_ref<const std::string&>());
}

// Whether no array or object of the line lies deeper than kMaxRecordLineDepth. The parser builds
// a value per bracket before it can fail, so a line of brackets is refused before it parses.
bool NestingWithinBound(std::string_view line)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char character = line[at];
        if (inString) {
            if (character == '\\')
                ++at;
            else if (character == '"')
                inString = false;
        } else if (character == '"') {
            inString = true;
        } else if (character == '[' || character == '{') {
            if (++depth > kMaxRecordLineDepth)
                return false;
        } else if (character == ']' || character == '}') {
            --depth;
        }
    }
    return true;
}

// What a line is to this reader (docs/match-record.md, "What the format promises").
enum class LineKind
{
    Reply,   // a reply line of a version this reader knows
    Final,   // a match's result
    Unknown, // a line of a known version of a kind added after this reader: passed over silently
    Skipped, // torn, foreign, or of a version this reader does not know: counted in the notice
};

// A line of a known version names its kind in "kind"; the reply line has none. Members this reader
// does not know are ignored wherever they are.
LineKind KindOfLine(const nlohmann::json& document)
{
    if (!document.is_object())
        return LineKind::Skipped;
    const auto version = document.find("version");
    if (version == document.end() || !version->is_number_integer() ||
        version->get<long long>() < kOldestMatchRecordVersion ||
        version->get<long long>() > kMatchRecordVersion)
        return LineKind::Skipped;
    const auto kind = document.find("kind");
    if (kind == document.end())
        return LineKind::Reply;
    if (*kind == "final")
        return LineKind::Final;
    return kind->is_string() ? LineKind::Unknown : LineKind::Skipped;
}

std::optional<system_clock::time_point> TimeFrom(const nlohmann::json& object, const char* key)
{
    const auto field = object.find(key);
    if (field == object.end() || !field->is_string())
        return std::nullopt;
    const Result<system_clock::time_point> time =
        ParseIsoTime(field->get_ref<const std::string&>());
    if (!time)
        return std::nullopt;
    return *time;
}

bool ReadInt(const nlohmann::json& value, std::int32_t& target)
{
    if (!value.is_number_integer())
        return false;
    const long long number = value.get<long long>();
    if (number < INT32_MIN || number > INT32_MAX)
        return false;
    target = static_cast<std::int32_t>(number);
    return true;
}

bool ReadTeamTotals(const nlohmann::json& value, std::array<std::int32_t, 3>& target)
{
    if (!value.is_array() || value.size() != target.size())
        return false;
    for (std::size_t team = 0; team < target.size(); ++team)
        if (!ReadInt(value[team], target[team]))
            return false;
    return true;
}

// The members every line has: "time", "recordingStarted" and "server".
template <class Line> bool ReadLineHead(const nlohmann::json& document, Line& line)
{
    const std::optional<system_clock::time_point> time = TimeFrom(document, "time");
    const std::optional<system_clock::time_point> started = TimeFrom(document, "recordingStarted");
    const auto server = document.find("server");
    if (!time || !started || server == document.end())
        return false;
    std::optional<std::string> serverBytes = BytesFrom(*server);
    if (!serverBytes)
        return false;
    line.time = *time;
    line.recordingStarted = *started;
    line.server = std::move(*serverBytes);
    return true;
}

// A final line, or nothing when it is not a whole one.
std::optional<RecordFinal> ParseFinalLine(const nlohmann::json& document)
{
    RecordFinal final;
    if (!ReadLineHead(document, final))
        return std::nullopt;
    const auto result = document.find("final");
    if (result == document.end() || !result->is_object())
        return std::nullopt;
    const auto kind = result->find("kind");
    if (kind == result->end())
        return std::nullopt;
    if (*kind == "final")
        final.kind = MatchResultKind::Final;
    else if (*kind == "lastSeen")
        final.kind = MatchResultKind::LastSeen;
    else
        return std::nullopt;
    const std::optional<system_clock::time_point> seenAt = TimeFrom(*result, "time");
    const auto totalFrags = result->find("totalFrags");
    const auto teamTotal = result->find("teamTotal");
    if (!seenAt || totalFrags == result->end() || teamTotal == result->end() ||
        !ReadInt(*totalFrags, final.totalFrags) || !ReadTeamTotals(*teamTotal, final.teamTotal))
        return std::nullopt;
    final.seenAt = *seenAt;
    return final;
}

// A reply line to an entry, or nothing when it is not a whole one.
std::optional<RecordEntry> ParseReplyLine(const nlohmann::json& document)
{
    RecordEntry entry;
    if (!ReadLineHead(document, entry))
        return std::nullopt;

    const auto teams = document.find("teams");
    if (teams == document.end() || !teams->is_object())
        return std::nullopt;
    const auto mode = teams->find("mode");
    if (mode == teams->end() || !mode->is_string())
        return std::nullopt;
    if (*mode == "color")
        entry.teamMode = TeamMode::Color;
    else if (*mode == "skin")
        entry.teamMode = TeamMode::Skin;
    else if (*mode == "team")
        entry.teamMode = TeamMode::Team;
    else
        return std::nullopt;
    const auto texts = teams->find("texts");
    if (texts == teams->end() || !texts->is_array() || texts->size() != entry.teamTexts.size())
        return std::nullopt;
    for (std::size_t team = 0; team < entry.teamTexts.size(); ++team) {
        std::optional<std::string> text = BytesFrom((*texts)[team]);
        if (!text)
            return std::nullopt;
        entry.teamTexts[team] = std::move(*text);
    }

    const auto standings = document.find("standings");
    if (standings == document.end() || !standings->is_object())
        return std::nullopt;
    const auto totals = standings->find("totals");
    if (totals == standings->end() || !totals->is_object())
        return std::nullopt;
    const auto totalFrags = totals->find("totalFrags");
    const auto teamTotal = totals->find("teamTotal");
    const auto longest = totals->find("longestMinutes");
    if (totalFrags == totals->end() || teamTotal == totals->end() || longest == totals->end() ||
        !ReadInt(*totalFrags, entry.totals.totalFrags) ||
        !ReadInt(*longest, entry.totals.longestMinutes) ||
        !ReadTeamTotals(*teamTotal, entry.totals.teamTotal))
        return std::nullopt;
    // Only the first "status" pair counts, as in a live reply; a pair of another shape is passed
    // over rather than costing the line its totals.
    const auto serverInfo = standings->find("serverinfo");
    if (serverInfo != standings->end() && serverInfo->is_array())
        for (const nlohmann::json& pair : *serverInfo) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                pair[0].get_ref<const std::string&>() != "status")
                continue;
            entry.status = BytesFrom(pair[1]);
            break;
        }
    return entry;
}

// Splits text that arrives in pieces into lines and reads each. A line longer than
// kMaxRecordLineBytes is counted as skipped as soon as it passes the bound; its rest is dropped
// as it arrives, never kept.
class RecordLineReader
{
public:
    void Feed(std::string_view piece)
    {
        while (!piece.empty()) {
            const std::size_t end = piece.find('\n');
            const std::string_view part = piece.substr(0, end);
            if (!overlong && partial.size() + part.size() > kMaxRecordLineBytes) {
                overlong = true;
                partial = std::string();
            }
            if (end == std::string_view::npos) {
                if (!overlong)
                    partial.append(part);
                return;
            }
            if (overlong) {
                ++skipped;
            } else if (partial.empty()) {
                TakeLine(part);
            } else {
                partial.append(part);
                TakeLine(partial);
            }
            partial.clear();
            overlong = false;
            piece.remove_prefix(end + 1);
        }
    }

    Result<RecordContents> Finish()
    {
        if (overlong)
            ++skipped;
        else
            TakeLine(partial);
        if (contents.entries.empty())
            return Fail(std::string("it holds no match-record line"));
        if (skipped == 1)
            contents.notice = "1 line was skipped: it was torn (cut short when the recording was "
                              "stopped during a write) or is not a match-record line.";
        else if (skipped > 1)
            contents.notice = std::to_string(skipped) +
                              " lines were skipped: they were torn (cut short when the recording "
                              "was stopped during a write) or are not match-record lines.";
        return std::move(contents);
    }

private:
    void TakeLine(std::string_view line)
    {
        if (line.find_first_not_of(" \t\r") == std::string_view::npos)
            return;
        if (!NestingWithinBound(line)) {
            ++skipped;
            return;
        }
        const nlohmann::json document = nlohmann::json::parse(line, nullptr, false);
        const LineKind kind = document.is_discarded() ? LineKind::Skipped : KindOfLine(document);
        if (kind == LineKind::Unknown)
            return;
        if (kind == LineKind::Final) {
            if (std::optional<RecordFinal> final = ParseFinalLine(document))
                contents.finals.push_back(std::move(*final));
            else
                ++skipped;
            return;
        }
        std::optional<RecordEntry> entry;
        if (kind == LineKind::Reply)
            entry = ParseReplyLine(document);
        if (entry)
            contents.entries.push_back(std::move(*entry));
        else
            ++skipped;
    }

    RecordContents contents;
    std::size_t skipped = 0;
    std::string partial;   // the start of a line whose end has not arrived yet
    bool overlong = false; // the current line passed the bound
};

std::string KindReason(mode_t mode)
{
    const char* kind = S_ISFIFO(mode)                   ? "a FIFO"
                       : S_ISDIR(mode)                  ? "a folder"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "something else";
    return std::string("it is ") + kind + ", not a regular file";
}

} // namespace

Result<int> OpenRecordFile(const std::string& path, int flags)
{
    // Non-blocking, so that opening a FIFO never waits for its other end.
    const int descriptor = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
    if (descriptor < 0) {
        const int error = errno;
        // A FIFO without a reader refuses a non-blocking writer with ENXIO; say what it is.
        struct stat status
        {};
        if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            return Fail(KindReason(status.st_mode));
        return Fail(std::string(std::strerror(error)));
    }
    struct stat status
    {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        close(descriptor);
        return Fail(status.st_mode != 0 ? KindReason(status.st_mode)
                                        : std::string(std::strerror(error)));
    }
    const int fileFlags = fcntl(descriptor, F_GETFL);
    if (fileFlags >= 0)
        fcntl(descriptor, F_SETFL, fileFlags & ~O_NONBLOCK);
    return descriptor;
}

Result<RecordContents> ParseRecordText(std::string_view text)
{
    RecordLineReader reader;
    reader.Feed(text);
    return reader.Finish();
}

Result<RecordContents> ReadRecordFile(const std::string& path, const RecordReadProgress& progress)
{
    const Result<int> opened = OpenRecordFile(path, O_RDONLY);
    if (!opened)
        return Fail(path + ": cannot be opened: " + opened.Error());
    const DescriptorHandle file(*opened);
    struct stat status
    {};
    if (fstat(file.Get(), &status) != 0)
        return Fail(path + ": cannot be read: " + std::strerror(errno));
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > kMaxRecordBytes)
        return Fail(path + ": too large for a match record");
    RecordLineReader reader;
    std::vector<char> piece(kReadPieceBytes);
    std::uintmax_t done = 0;
    for (;;) {
        if (progress && !progress(done, size))
            return Fail(path + ": the reading was stopped");
        const ssize_t count = read(file.Get(), piece.data(), piece.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Fail(path + ": cannot be read: " + std::strerror(errno));
        if (count == 0)
            break;
        done += static_cast<std::uintmax_t>(count);
        // The file may grow while it is read.
        if (done > kMaxRecordBytes)
            return Fail(path + ": too large for a match record");
        reader.Feed(std::string_view(piece.data(), static_cast<std::size_t>(count)));
    }
    Result<RecordContents> contents = reader.Finish();
    if (!contents)
        return Fail(path + ": " + contents.Error());
    return contents;
}

std::vector<RecordEntry> LastRecording(const std::vector<RecordEntry>& entries)
{
    std::vector<RecordEntry> last;
    if (entries.empty())
        return last;
    const RecordEntry& final = entries.back();
    for (const RecordEntry& entry : entries)
        if (entry.recordingStarted == final.recordingStarted && entry.server == final.server)
            last.push_back(entry);
    return last;
}

std::size_t RecordingCount(const std::vector<RecordEntry>& entries)
{
    std::set<std::pair<system_clock::time_point, std::string_view>> recordings;
    for (const RecordEntry& entry : entries)
        recordings.emplace(entry.recordingStarted, entry.server);
    return recordings.size();
}
