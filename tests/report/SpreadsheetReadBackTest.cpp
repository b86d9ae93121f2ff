// SPDX-License-Identifier: GPL-2.0-or-later
// The CSV and HTML forms opened by a spreadsheet we did not write (Gnumeric's ssconvert, Debian
// gnumeric): names that read as formulas show as the names, and frags stay numbers. Skipped where
// Gnumeric is not installed; the writers' own tests hold the exact escaping.

#include "ChildProcess.h"
#include "report/CsvOutput.h"
#include "report/HtmlOutput.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

struct HostileName
{
    std::string sent;  // the name's bytes in the reply
    std::string shown; // what the window shows: the cell must show this
};

// Formulas, a link, what only a spreadsheet's HTML import takes as a formula (+, -, @), a
// QuakeWorld byte that reads '=' (0xBD), and a clan tag that must lose nothing.
const HostileName kNames[] = {
    {"=1+1", "=1+1"},
    {"+plus", "+plus"},
    {"-2+3", "-2+3"},
    {"@SUM(B2)", "@SUM(B2)"},
    {"=HYPERLINK(\"http://example.net/\",\"Click\")",
     "=HYPERLINK(\"http://example.net/\",\"Click\")"},
    {"\xbd"
     "3*3",
     "=3*3"},
    {"-=TW=- Hawk", "-=TW=- Hawk"},
};

AnsweredReply HostileStandings()
{
    AnsweredReply reply;
    std::int32_t row = 0;
    for (const HostileName& name : kNames) {
        PlayerEntry& player = reply.standings.model.players[row];
        player.userId = row + 1;
        player.frags = -5 - row; // negative frags must stay numbers
        player.ping = 40;
        player.name = name.sent;
        player.skin = "-base";
        ++row;
    }
    reply.standings.model.playerCount = row;
    reply.standings.model.serverEmpty = false;
    return reply;
}

// A cell as Gnumeric stores it: its value type (60 text, 40 number, 0 a formula) and content.
struct Cell
{
    int valueType = -1;
    std::string content;
};

constexpr int kText = 60;
constexpr int kNumber = 40;

std::string XmlText(std::string escaped)
{
    const std::pair<const char*, const char*> kEntities[] = {
        {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities)
        for (std::size_t at = escaped.find(entity); at != std::string::npos;
             at = escaped.find(entity, at + 1))
            escaped.replace(at, std::strlen(entity), character);
    return escaped;
}

class SpreadsheetReadBack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tallyhawk-ssXXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The cells of `document` as Gnumeric reads a file of that name when a person opens it (the
    // name's extension picks how it guesses a CSV file's separator), keyed by row and column,
    // from Gnumeric's own format, which tells text from numbers and formulas. Empty when
    // ssconvert is missing; `skipped` then says so.
    std::map<std::pair<int, int>, Cell> OpenedCells(const std::string& fileName,
                                                    const std::string& document)
    {
        const std::filesystem::path input = folder / fileName;
        const std::filesystem::path output = folder / (fileName + ".gnumeric");
        std::ofstream(input, std::ios::binary) << document;
        const ProcessResult converted =
            RunProcess({"/usr/bin/env", "ssconvert", input.string(), output.string()});
        if (converted.exitCode == 127) {
            skipped = true;
            return {};
        }
        EXPECT_EQ(converted.exitCode, 0) << converted.err;
        // Gnumeric's files are gzipped XML; -f passes an uncompressed one through.
        const ProcessResult xml = RunProcess({"/usr/bin/env", "gzip", "-dcf", output.string()});
        EXPECT_EQ(xml.exitCode, 0) << xml.err;

        // <gnm:Cell Row="1" Col="0" ValueType="60">text</gnm:Cell>; a formula has no ValueType.
        static const std::regex kCell(
            R"re(<gnm:Cell Row="(\d+)" Col="(\d+)"(?: ValueType="(\d+)")?[^>]*?(?:/>|>([^<]*)</gnm:Cell>))re");
        std::map<std::pair<int, int>, Cell> cells;
        for (auto match = std::sregex_iterator(xml.out.begin(), xml.out.end(), kCell);
             match != std::sregex_iterator(); ++match) {
            const std::smatch& found = *match;
            cells[{std::stoi(found[1]), std::stoi(found[2])}] =
                Cell{found[3].matched ? std::stoi(found[3]) : 0, XmlText(found[4])};
        }
        return cells;
    }

    std::filesystem::path folder;
    bool skipped = false;
};

TEST_F(SpreadsheetReadBack, FormulaLikeNamesShowAsTheNamesAndFragsStayNumbers)
{
    const AnsweredReply reply = HostileStandings();
    std::ostringstream csv;
    WriteStandingsCsv(csv, reply);
    struct Form
    {
        const char* name;
        std::string document;
        int nameColumn;
        int fragsColumn;
        int skinColumn;
    };
    const Form forms[] = {
        {"standings.csv", csv.str(), 1, 2, 4},
        {"standings.html", StandingsToHtml(reply), 0, 1, 3},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const std::map<std::pair<int, int>, Cell> cells = OpenedCells(form.name, form.document);
        if (skipped)
            GTEST_SKIP() << "ssconvert is not installed (Debian gnumeric)";
        const auto at = [&cells](int row, int column) {
            const auto found = cells.find({row, column});
            return found == cells.end() ? Cell{} : found->second;
        };
        for (int player = 0; player < static_cast<int>(std::size(kNames)); ++player) {
            SCOPED_TRACE(kNames[player].shown);
            const int row = player + 1; // after the header row
            const Cell name = at(row, form.nameColumn);
            EXPECT_EQ(name.valueType, kText);
            EXPECT_EQ(name.content, kNames[player].shown);
            const Cell skin = at(row, form.skinColumn);
            EXPECT_EQ(skin.valueType, kText);
            EXPECT_EQ(skin.content, "-base");
            const Cell frags = at(row, form.fragsColumn);
            EXPECT_EQ(frags.valueType, kNumber);
            EXPECT_EQ(frags.content, std::to_string(-5 - player));
        }
    }
}

} // namespace
