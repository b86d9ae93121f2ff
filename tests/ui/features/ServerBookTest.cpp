// SPDX-License-Identifier: GPL-2.0-or-later
// The server book in a settings folder of the test's own: the order and the limit, favourites,
// removal, the team setups, names of any text, two windows and two programs writing at once,
// and damaged or hand-edited files. QSettings serves a file it has just written from memory, so
// the tests that must see what reaches the disk make it read the file again first (Reread).
#include "ui/features/ServerBook.h"

#include "ChildProcess.h"
#include "ServerBookScript.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace std::chrono_literals;
using std::chrono::system_clock;

namespace {

// Every time in these tests is a fixed base plus whole minutes, so runs are repeatable and the
// expected file text and ordering never depend on the real clock.
system_clock::time_point At(int minutes)
{
    return system_clock::time_point(1'750'000'000'000ms) + std::chrono::minutes(minutes);
}

// Each test gets an empty temporary folder as the user-scope settings path, so the book reads and
// writes a file no other test or real user shares.
class ServerBookTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Redirects native user settings into the temporary folder; the book's file then lands at
        // FilePath, which the tests read and overwrite directly.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }

    QString FilePath() const { return folder.path() + "/tallyhawk/tallyhawk.conf"; }

    QByteArray FileText() const
    {
        QFile file(FilePath());
        // A file that is not there yet reads as empty, so Reread or WriteFile(FileText() + ...)
        // before the book's first write start from nothing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // As a person's editor, another program or a broken disk leaves it.
    void WriteFile(const QByteArray& text) const
    {
        // The subfolder may not exist yet when a test writes a file before the book has written
        // anything.
        ASSERT_TRUE(QDir(folder.path()).mkpath("tallyhawk"));
        QFile::remove(FilePath()); // a new file: ext4 flushes one truncated in place on close
        QFile file(FilePath());
        // NewOnly fails if the file still exists, so this also proves the removal above took
        // effect.
        ASSERT_TRUE(file.open(QIODevice::NewOnly));
        // A short write fails the test here instead of leaving a partial file that later
        // expectations would misread.
        ASSERT_EQ(file.write(text), text.size());
    }

    // A comment line changes the file's size, so the next reader parses the text on disk.
    void Reread() const { WriteFile(FileText() + "; read again\n"); }

    // Every name gets the same address, so only the minute decides a server's place among the
    // non-favourites.
    void Watch(const std::string& name, int minutes)
    {
        book.NoteWatched(name, "192.0.2.1:27500", At(minutes));
    }

    // Names come back in the book's own order, so comparing them checks the sorting as well as the
    // contents.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const ServerBookEntry& entry : book.Entries())
            names.push_back(entry.name);
        return names;
    }

    QTemporaryDir folder;
    // Constructed with the fixture, before SetUp points QSettings at the temporary folder.
    ServerBook book;
};

TEST_F(ServerBookTest, FavouritesComeFirstThenTheNewestWatched)
{
    Watch("a", 1);
    Watch("b", 2);
    Watch("c", 3);
    Watch("d", 4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"d", "c", "b", "a"}));
    // Favourites move to the top whatever their time; among themselves they keep newest-first
    // order, so c (minute 3) leads a (minute 1).
    book.SetFavourite("a", true);
    book.SetFavourite("c", true);
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "a", "d", "b"}));
    // Watching again moves b from minute 2 to 5, ahead of d at 4 among the non-favourites.
    Watch("b", 5);
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "a", "b", "d"}));
    book.SetFavourite("c", false);
    // c loses its place at the top and falls in at its own time, minute 3, after b (5) and d (4).
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "d", "c"}));
    Watch("e", 4); // as new as d: by name
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "d", "e", "c"}));
}

TEST_F(ServerBookTest, WatchKeepsAddressAndTimeAndRenewsOnlyThem)
{
    book.NoteWatched("qw.example:28501", "192.0.2.7:28501", At(1) + 123456us);
    // A watch alone leaves the hostname empty, the counts unknown, no favourite and no setup; the
    // expected time is cut to whole milliseconds, 123456 µs giving 123 ms.
    ServerBookEntry expected{"qw.example:28501", "192.0.2.7:28501", "",    std::nullopt,
                             std::nullopt,       At(1) + 123ms,     false, std::nullopt};
    Reread();
    EXPECT_EQ(book.Find("qw.example:28501"), expected);

    const TeamSetup setup{TeamMode::Skin, {1, 2, 3}, {"red", "blue", ""}, {"x", "y", "z"}};
    book.SetFavourite("qw.example:28501", true);
    book.NoteServerState("qw.example:28501", "Example DM", 6, 16);
    book.SaveTeamSetup("qw.example:28501", setup);
    // A later watch of the same name replaces only address and time; favourite, state and setup
    // set in between must survive it.
    book.NoteWatched("qw.example:28501", "198.51.100.9:28501", At(9));
    expected = {"qw.example:28501", "198.51.100.9:28501", "Example DM", 6, 16, At(9), true, setup};
    Reread();
    EXPECT_EQ(book.Find("qw.example:28501"), expected);
    // The second watch updated the one entry instead of adding another.
    EXPECT_EQ(book.Entries(), std::vector<ServerBookEntry>{expected});
}

// The file is a person's to read and edit: one group per server, words and UTC times.
TEST_F(ServerBookTest, FileSpellsTheBookPlainly)
{
    book.NoteWatched("qw.example:28501", "192.0.2.7:28501", At(1) + 123ms);
    book.SetFavourite("qw.example:28501", true);
    book.NoteServerState("qw.example:28501", "Example DM", 6, 16);
    book.SaveTeamSetup("qw.example:28501",
                       TeamSetup{TeamMode::Color, {4, 13, 0}, {"red", "", ""}, {"", "", ""}});
    // QSettings writes keys sorted, the ':' in the name appears as _3A in the group, the mode is a
    // word, the time is UTC with milliseconds, and empty skins and names are not written while
    // zero colours are.
    EXPECT_EQ(FileText(), "[servers]\n"
                          "qw.example_3A28501\\address=192.0.2.7:28501\n"
                          "qw.example_3A28501\\favourite=true\n"
                          "qw.example_3A28501\\hostname=Example DM\n"
                          "qw.example_3A28501\\lastWatched=2025-06-15T15:07:40.123Z\n"
                          "qw.example_3A28501\\maxClients=16\n"
                          "qw.example_3A28501\\players=6\n"
                          "qw.example_3A28501\\teams\\color1=4\n"
                          "qw.example_3A28501\\teams\\color2=13\n"
                          "qw.example_3A28501\\teams\\color3=0\n"
                          "qw.example_3A28501\\teams\\mode=color\n"
                          "qw.example_3A28501\\teams\\skin1=red\n");
}

TEST_F(ServerBookTest, TheTwentyFirstWatchDropsTheOldestFromTheFile)
{
    // kRecentLimit + 1 watches at rising minutes, so exactly one entry, the oldest, must go.
    for (int minute = 0; minute <= ServerBook::kRecentLimit; ++minute)
        Watch("s" + std::to_string(minute), minute);
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), std::size_t(ServerBook::kRecentLimit));
    // These expected names assume the limit is 20: s1 to s20 stay and s0 is dropped.
    EXPECT_EQ(names.front(), "s20");
    EXPECT_EQ(names.back(), "s1");
    EXPECT_FALSE(book.Find("s0"));
}

TEST_F(ServerBookTest, FavouritesAreBesideTheLimitAndNeverDropped)
{
    for (const std::string name : {"f1", "f2", "f3"}) {
        // The favourites are the oldest entries here, so they must outlast thirty newer watches
        // because they are favourites, not because of their time.
        Watch(name, 0);
        book.SetFavourite(name, true);
    }
    for (int minute = 1; minute <= 30; ++minute)
        Watch("s" + std::to_string(minute), minute);
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), std::size_t(3 + ServerBook::kRecentLimit));
    // The three favourites share minute 0, so they follow in name order.
    EXPECT_EQ(std::vector(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"f1", "f2", "f3"}));
    EXPECT_EQ(names[3], "s30");
    // Thirty non-favourites at minutes 1 to 30 leave s11 to s30, the newest twenty, behind the
    // favourites.
    EXPECT_EQ(names.back(), "s11");
}

TEST_F(ServerBookTest, TheServerJustWatchedStaysWhenTheClockWentBack)
{
    for (int minute = 100; minute < 100 + ServerBook::kRecentLimit; ++minute)
        Watch("s" + std::to_string(minute), minute);
    // Minute 1 is older than every entry already there, as after the system clock was set back;
    // the server just watched must still be kept.
    Watch("now", 1);
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), std::size_t(ServerBook::kRecentLimit));
    EXPECT_EQ(names.back(), "now");
    // The oldest of the earlier entries goes instead, keeping the count at the limit.
    EXPECT_FALSE(book.Find("s100"));
}

TEST_F(ServerBookTest, RemoveForgetsTheServerWithItsSetup)
{
    Watch("a", 1);
    Watch("b", 2);
    book.SetFavourite("a", true);
    book.SaveTeamSetup("a", TeamSetup{TeamMode::Color, {4, 13, 0}, {}, {}});
    book.Remove("a");
    // Removing a name never watched, or an empty name, must do nothing and not fail.
    book.Remove("never.watched:27500");
    book.Remove("");
    EXPECT_FALSE(book.Find("a"));
    EXPECT_EQ(Names(), std::vector<std::string>{"b"});
    Watch("a", 3);
    const auto again = book.Find("a");
    ASSERT_TRUE(again);
    // A removed server watched again starts afresh: neither the favourite mark nor the saved setup
    // comes back.
    EXPECT_FALSE(again->favourite);
    EXPECT_FALSE(again->teamSetup);
}

TEST_F(ServerBookTest, EachServerKeepsItsOwnTeamSetup)
{
    Watch("a", 1);
    Watch("b", 2);
    Watch("c", 3);
    const TeamSetup first{TeamMode::Color, {4, 13, 0}, {"red", "", "b l u e"}, {"", "", ""}};
    const TeamSetup second{TeamMode::Team,
                           {-1, 2147483647, -2147483647 - 1}, // as typed: the fields saturate
                           {"", "", ""},
                           {"Red, \"The\" Team", "=blue;", "ünï\\cödé"}};
    book.SaveTeamSetup("a", first);
    book.SaveTeamSetup("b", second);
    // A setup for a server the book does not hold is dropped and must not create an entry.
    book.SaveTeamSetup("never.watched:27500", first);
    Reread();
    EXPECT_EQ(book.Find("a")->teamSetup, first);
    EXPECT_EQ(book.Find("b")->teamSetup, second);
    // A server with no saved setup reads as no setup, not as a default one.
    EXPECT_EQ(book.Find("c")->teamSetup, std::nullopt);
    EXPECT_FALSE(book.Find("never.watched:27500"));

    const TeamSetup changed{TeamMode::Skin, {1, 2, 3}, {"x", "y", "z"}, {"", "", ""}};
    // Replacing one server's setup must leave every other server's as it was.
    book.SaveTeamSetup("a", changed);
    Reread();
    EXPECT_EQ(book.Find("a")->teamSetup, changed);
    EXPECT_EQ(book.Find("b")->teamSetup, second);
}

TEST_F(ServerBookTest, ServerStateIsKeptAndNothingClearsIt)
{
    Watch("a", 1);
    book.NoteServerState("a", "Alpha, \"the\" server", 5, 16);
    // State for an unknown server is dropped, as a setup is.
    book.NoteServerState("never.watched:27500", "Ghost", 1, 2);
    Reread();
    auto entry = book.Find("a");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->hostname, "Alpha, \"the\" server");
    EXPECT_EQ(entry->players, 5);
    EXPECT_EQ(entry->maxClients, 16);
    EXPECT_FALSE(book.Find("never.watched:27500"));

    // Empty and unknown values replace the stored ones, so they read back empty and unknown rather
    // than keeping the old state.
    book.NoteServerState("a", "", std::nullopt, std::nullopt);
    Reread();
    entry = book.Find("a");
    EXPECT_EQ(entry->hostname, "");
    EXPECT_EQ(entry->players, std::nullopt);
    EXPECT_EQ(entry->maxClients, std::nullopt);
}

TEST_F(ServerBookTest, CallsThatChangeNothingLeaveTheFileUntouched)
{
    // QSettings drops a comment when it writes the file: while the mark stays, nothing wrote.
    const QByteArray mark = "; marked by hand\n";
    // Not UTF-8, with a zero byte: the literal's size, not its first zero, is its length.
    static constexpr char kOddHostname[] = "\xff\xfe Odd, \"server\"\n\\\0 ";
    // Building the string with an explicit length keeps the embedded zero byte and the bytes after
    // it.
    const std::string oddHostname(kOddHostname, sizeof kOddHostname - 1);
    const TeamSetup setup{TeamMode::Team, {1, 2, 3}, {"a", "", "c"}, {"red", "blue", ""}};
    Watch("a", 1);
    Watch("b", 2);
    book.SetFavourite("a", true);
    book.NoteServerState("a", oddHostname, 3, 8);
    book.NoteServerState("b", "", std::nullopt, std::nullopt);
    book.SaveTeamSetup("a", setup);
    // Appended only after every change above, so from here the mark stays at the file's end until
    // the book writes again.
    WriteFile(FileText() + mark);

    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"the same state", [&] { book.NoteServerState("a", oddHostname, 3, 8); }},
        {"no state again", [&] { book.NoteServerState("b", "", std::nullopt, std::nullopt); }},
        {"the same setup", [&] { book.SaveTeamSetup("a", setup); }},
        {"a favourite again", [&] { book.SetFavourite("a", true); }},
        {"not a favourite again", [&] { book.SetFavourite("b", false); }},
        {"state of an unknown server", [&] { book.NoteServerState("c", "C", 1, 2); }},
        {"setup of an unknown server", [&] { book.SaveTeamSetup("c", setup); }},
        {"favourite of an unknown server", [&] { book.SetFavourite("c", true); }},
        {"removing an unknown server", [&] { book.Remove("c"); }},
        {"an empty name", [&] { book.NoteWatched("", "192.0.2.1:27500", At(5)); }},
        {"reading", [&] { (void)book.Entries(), (void)book.Find("a"); }},
    };
    // Each call either repeats stored state, names an unknown server, or only reads; any of them
    // rewriting the file would drop the mark.
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        call();
        EXPECT_TRUE(FileText().endsWith(mark));
    }
    // A real change from 3 players to 4 must drop the mark, showing that the loop above would have
    // caught a write.
    book.NoteServerState("a", oddHostname, 4, 8);
    EXPECT_FALSE(FileText().contains(mark)) << "the mark must show a write";
    EXPECT_EQ(book.Find("a")->players, 4);
}

TEST_F(ServerBookTest, NamesOfAnyTextAreOneKeyEachAndComeBack)
{
    // Among these are slashes and backslashes, INI brackets and separators, a lookalike of an
    // escape, names differing only in case, dot names, QSettings' own "General" group, control and
    // invalid UTF-8 bytes, and a 300-character name: each must stay its own key.
    const std::vector<std::string> names{
        "someserver.quakeworld.nu:28501",
        "slashes/in/a/name:27500",
        "back\\slash\\name",
        "spaces and tabs\t",
        "ünïcödé.example:27500",
        "100%25 percent %",
        "_3A", // reads like an escaped ':'
        ":",
        "UPPER.example",
        "upper.example",
        "[servers]; # = \" ' ,",
        ".",
        "..",
        "General",
        std::string("\0\x01\x7f\xff", 4),
        std::string(300, 'x'),
    };
    for (std::size_t index = 0; index < names.size(); ++index) {
        Watch(names[index], static_cast<int>(index));
        // Storing the name itself as a skin checks that the same text round-trips as a value as
        // well as a key.
        book.SaveTeamSetup(names[index], TeamSetup{TeamMode::Skin, {}, {names[index]}, {}});
        book.SetFavourite(names[index], true); // beside the limit
    }
    Reread();
    std::vector<std::string> listed = Names();
    // Each name was watched a minute after the one before, so reversing the newest-first list
    // gives back the order of the list above.
    std::reverse(listed.begin(), listed.end()); // newest first
    EXPECT_EQ(listed, names);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto entry = book.Find(name);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->name, name);
        // A skin passes through QString, which cannot keep invalid UTF-8 bytes unchanged, so the
        // value is compared with the name after the same conversion while the key must match
        // exactly.
        EXPECT_EQ(entry->teamSetup->skins[0], QString::fromStdString(name).toStdString());
    }
    book.Remove("slashes/in/a/name:27500");
    EXPECT_EQ(Names().size(), names.size() - 1);
    EXPECT_FALSE(book.Find("slashes/in/a/name:27500"));
}

TEST_F(ServerBookTest, TwoWindowsKeepEachOthersChanges)
{
    // Two books in one process, as two windows hold them; each changes entries the other wrote,
    // and the fixture's own book reads the result.
    ServerBook first;
    ServerBook second;
    const TeamSetup setup{TeamMode::Color, {4, 13, 0}, {}, {}};
    first.NoteWatched("a", "192.0.2.1:27500", At(1));
    second.NoteWatched("b", "192.0.2.2:27500", At(2));
    // b was written by the other book, so this favourite must land on the entry second made.
    first.SetFavourite("b", true);
    second.SaveTeamSetup("a", setup);
    first.NoteServerState("b", "Bravo", 2, 8);
    second.Remove("c");
    // Reread makes the fixture's book read what actually reached the disk after both books wrote.
    Reread();
    const auto a = book.Find("a");
    const auto b = book.Find("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->teamSetup, setup);
    EXPECT_TRUE(b->favourite);
    EXPECT_EQ(b->hostname, "Bravo");
}

TEST_F(ServerBookTest, TwoProgramsWritingAtOnceKeepEachOthersEntries)
{
    constexpr int kCount = 20;
    const std::string count = std::to_string(kCount);
    const std::string settings = folder.path().toStdString();
    // Two separate programs run the same script with different prefixes at the same time, against
    // the same settings folder.
    BackgroundProcess first({SERVER_BOOK_WINDOW_PATH, settings, "first", count});
    BackgroundProcess second({SERVER_BOOK_WINDOW_PATH, settings, "second", count});
    // Both programs must end by themselves with status 0 within a minute; on failure their error
    // output is shown.
    ASSERT_EQ(first.Wait(60s), 0) << first.ErrorText();
    ASSERT_EQ(second.Wait(60s), 0) << second.ErrorText();

    std::vector<ServerBookEntry> expected;
    // The script keeps indexes 0 to 8 non-favourites, so the two programs together hold at most 18
    // of them plus the one each is about to mark, never over a limit of 20, and all 40 entries
    // must be found.
    for (const std::string prefix : {"first", "second"})
        for (int index = 0; index < kCount; ++index)
            expected.push_back(ScriptedEntry(prefix, index));
    std::vector<ServerBookEntry> entries = book.Entries();
    const auto byName = [](const ServerBookEntry& one, const ServerBookEntry& other) {
        return one.name < other.name;
    };
    // Both sides are sorted by name, since the book's order of the two programs' interleaved times
    // is not what this test checks.
    std::sort(entries.begin(), entries.end(), byName);
    std::sort(expected.begin(), expected.end(), byName);
    EXPECT_EQ(entries, expected);
}

// What QSettings can make out of a damaged file is read, the rest is not there; either way the
// next write makes a whole file again.
TEST_F(ServerBookTest, GarbageFileGivesWhatCanBeReadAndIsWrittenAfresh)
{
    struct Garbage
    {
        const char* what;
        QByteArray text;
        // The names the book must still find in that damaged file before anything is written.
        std::vector<std::string> readable;
    };
    QByteArray noise(4096, '\0');
    // A fixed seed makes the noise the same bytes on every run.
    std::mt19937 random(7);
    std::generate(noise.begin(), noise.end(), [&] { return static_cast<char>(random()); });
    const Garbage files[] = {
        {"binary", QByteArray("\x00\x01\xff\xfe\x80[\x00]\\=\n", 11), {}},
        {"noise", noise, {}},
        {"a long line", QByteArray(1 << 20, '['), {}},
        {"an open section", "[servers\nx\\address=1", {"x"}},
        {"an open quote", "[servers]\nx\\address=\"192.0.2.1\n", {"x"}},
        {"lone escapes", "[servers]\n_\\address=1\n%\\address=2\n%U\\a=3\n_4\\a=4\n", {}},
    };
    for (const Garbage& file : files) {
        SCOPED_TRACE(file.what);
        WriteFile(file.text);
        EXPECT_EQ(Names(), file.readable);
        // Watching after the damaged file was read must write a whole new file that keeps the
        // readable entries.
        Watch("a", 1);
        Reread();
        // a comes first because the readable entries have no lastWatched and so count as older
        // than minute 1.
        std::vector<std::string> expected{"a"};
        expected.insert(expected.end(), file.readable.begin(), file.readable.end());
        EXPECT_EQ(Names(), expected);
    }
}

TEST_F(ServerBookTest, TornFileKeepsTheEntriesBeforeTheTear)
{
    // The book's own writes are never torn (see ServerBook.cpp); another writer's may be.
    std::vector<ServerBookEntry> written;
    for (const std::string name : {"alpha.example:27500", "bravo.example", "charlie:1"}) {
        Watch(name, static_cast<int>(written.size()));
        book.NoteServerState(name, "Host " + name, 4, 16);
        book.SaveTeamSetup(name, TeamSetup{TeamMode::Color, {4, 13, 0}, {name}, {"red"}});
        // The expected entry is taken from what the book itself reports, so each torn read is
        // compared with exactly what was stored.
        written.push_back(*book.Find(name));
    }
    const QByteArray whole = FileText();
    // Where each entry's last line ends: a tear after it leaves the whole entry.
    std::vector<qsizetype> ends;
    for (const ServerBookEntry& entry : written) {
        const QByteArray segment = QByteArray::fromStdString(entry.name).replace(':', "_3A");
        // The book's groups are contiguous, so the line after the last key of a name's group ends
        // that entry; ':' is escaped as _3A to match the key as written.
        ends.push_back(whole.indexOf('\n', whole.lastIndexOf(segment + "\\")) + 1);
    }
    const auto named = [](const std::vector<ServerBookEntry>& entries, const std::string& name) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const ServerBookEntry& entry) { return entry.name == name; });
    };
    // Every cut from an empty file to the whole one, one byte at a time.
    for (qsizetype tear = 0; tear <= whole.size(); ++tear) {
        SCOPED_TRACE(tear);
        WriteFile(whole.left(tear));
        const std::vector<ServerBookEntry> entries = book.Entries();
        for (const ServerBookEntry& entry : entries) {
            const auto kept = named(written, entry.name);
            ASSERT_NE(kept, written.end()) << entry.name;
            // An entry cut before its lastWatched line is complete reads with the default time;
            // any other time would mean the tear produced a wrong value.
            EXPECT_TRUE(entry.lastWatched == kept->lastWatched ||
                        entry.lastWatched == system_clock::time_point{});
        }
        for (std::size_t index = 0; index < written.size(); ++index) {
            // An entry whose last line lies past the cut may be partial or missing; only those
            // wholly before it are checked.
            if (tear < ends[index])
                continue;
            const auto entry = named(entries, written[index].name);
            ASSERT_NE(entry, entries.end()) << written[index].name;
            EXPECT_EQ(*entry, written[index]);
        }
    }
}

// One field of a whole entry edited by hand: that field reads as its default, the others stay.
TEST_F(ServerBookTest, HandEditedValuesReadAsTheirDefaults)
{
    Watch("a", 1);
    book.SetFavourite("a", true);
    book.NoteServerState("a", "Alpha", 5, 16);
    const TeamSetup setup{TeamMode::Color, {4, 13, 0}, {"x", "y", "z"}, {"r", "b", ""}};
    book.SaveTeamSetup("a", setup);
    Reread();
    // The entry as read back from disk is the baseline each edit changes by one field.
    const ServerBookEntry whole = *book.Find("a");
    const QByteArray text = FileText();

    struct Edit
    {
        const char* key;
        const char* value;
        std::function<void(ServerBookEntry&)> expect;
    };
    const auto noTime = [](ServerBookEntry& entry) { entry.lastWatched = {}; };
    const auto noPlayers = [](ServerBookEntry& entry) { entry.players = std::nullopt; };
    // The edits cover unparsable, unzoned, out-of-range and impossible times, non-numeric and
    // oversized counts, non-word booleans, an unquoted comma that QSettings reads as a list, a
    // mode in the wrong case and a word where a colour should be.
    const Edit edits[] = {
        {"lastWatched", "yesterday", noTime},
        {"lastWatched", "2025-06-15T15:07:40.000", noTime},  // no offset: torn or local
        {"lastWatched", "9999-12-31T23:59:59.000Z", noTime}, // beyond the clock
        {"lastWatched", "2025-02-30T12:00:00.000Z", noTime},
        {"lastWatched", "\"2025-06-15T15:07:40Z\"", [](ServerBookEntry&) {}}, // still At(1)
        {"players", "many", noPlayers},
        {"players", "1, 2", noPlayers},
        {"players", "@Variant(\\0\\0\\0\\x7f\\xff)", noPlayers},
        {"maxClients", "99999999999",
         [](ServerBookEntry& entry) { entry.maxClients = std::nullopt; }},
        {"favourite", "yes", [](ServerBookEntry& entry) { entry.favourite = false; }},
        {"hostname", "Alpha,Bravo",
         [](ServerBookEntry& entry) { entry.hostname = "Alpha, Bravo"; }},
        {"teams\\mode", "purple",
         [](ServerBookEntry& entry) { entry.teamSetup->mode = TeamMode::Skin; }},
        {"teams\\mode", "Color",
         [](ServerBookEntry& entry) { entry.teamSetup->mode = TeamMode::Skin; }},
        {"teams\\color2", "blue", [](ServerBookEntry& entry) { entry.teamSetup->colors[1] = 0; }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(std::string(edit.key) + "=" + edit.value);
        // The leading newline and the group name make the match a whole key of a, not a longer key
        // ending the same way.
        const QByteArray key = QByteArray("\na\\") + edit.key + "=";
        const qsizetype start = text.indexOf(key) + key.size();
        // If the key were missing, indexOf gives -1 and start would be one less than the key's
        // size, so this catches a test edit naming no key.
        ASSERT_GE(start, key.size());
        // Only the value up to the end of that line is swapped; the newline and every other line
        // stay as written.
        WriteFile(text.left(start) + edit.value + text.mid(text.indexOf('\n', start)));
        ServerBookEntry expected = whole;
        edit.expect(expected);
        EXPECT_EQ(book.Find("a"), expected);
        EXPECT_EQ(book.Entries(), std::vector<ServerBookEntry>{expected});
    }
}

TEST_F(ServerBookTest, GroupsTheBookWouldNotWriteAreNoEntries)
{
    Watch("a", 1);
    const QByteArray text = FileText();
    // None of these is a group name the book writes for any server, so each must be ignored rather
    // than read back as a name.
    for (const char* group : {"Upper", "_3a", "_61", "_", "_3", "_G0", "a%20b", "_00_GG"}) {
        SCOPED_TRACE(group);
        // A second line with an empty group name is added too; it must not be listed either.
        WriteFile(text + "[servers]\n" + group + "\\address=192.0.2.9:27500\n" +
                  "\\address=192.0.2.9:27500\n");
        EXPECT_EQ(Names(), std::vector<std::string>{"a"});
    }
}

TEST_F(ServerBookTest, TenThousandHandWrittenEntriesGiveTheFavouritesAndTheNewestTwenty)
{
    QByteArray text = "[servers]\n";
    // Ten entries share each millisecond, index % 1000, and s500, s1500 and so on to s9500 are the
    // ten favourites, all at .500.
    for (int index = 0; index < 10'000; ++index) {
        const QByteArray segment = "s" + QByteArray::number(index);
        text += segment + "\\lastWatched=2025-06-15T12:00:00." +
                QByteArray::number(index % 1000).rightJustified(3, '0') + "Z\n";
        text += segment + "\\address=192.0.2.1:27500\n";
        if (index % 1000 == 500)
            text += segment + "\\favourite=true\n";
    }
    WriteFile(text);
    std::vector<std::string> names = Names();
    // All ten favourites stay beside the newest twenty non-favourites, and none of the other 9,970
    // entries is listed.
    ASSERT_EQ(names.size(), std::size_t(10 + ServerBook::kRecentLimit));
    EXPECT_EQ(names[0], "s1500"); // the favourites' equal times: by name
    EXPECT_EQ(names[9], "s9500");
    EXPECT_EQ(names[10], "s1999");    // time .999, first by name
    EXPECT_EQ(names.back(), "s9998"); // the second-newest time's eleventh by name

    // Minute -1000 is far older than every hand-written time, yet the server just watched must
    // stay.
    Watch("new", -1000); // older than all: kept anyway, beside the nineteen newest
    // A separate QSettings reading the file itself shows how many groups reached the disk, not
    // what the book lists.
    QSettings file(FilePath(), QSettings::NativeFormat);
    file.beginGroup("servers");
    // The write after the watch must leave only the entries the book keeps, pruning the other
    // hand-written groups from the file.
    EXPECT_EQ(file.childGroups().size(), 10 + ServerBook::kRecentLimit);
    names = Names();
    ASSERT_EQ(names.size(), std::size_t(10 + ServerBook::kRecentLimit));
    EXPECT_EQ(names[10], "s1999");
    // new is kept as the oldest of the recent entries, so it sorts last.
    EXPECT_EQ(names.back(), "new");
}

} // namespace
