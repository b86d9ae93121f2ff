// SPDX-License-Identifier: GPL-2.0-or-later
// The standings display's costs on the offscreen platform: one RefreshDisplay of a full server
// (33 rows), with and without the serverinfo rebuild, and building the colour image list from
// the swatch strip (decoding included).
#include "MonitorDlgSeam.h"
#include "framework/ImageList.h"
#include "framework/PackedDib.h"
#include "framework/Resources.h"
#include "res/ResourceIds.h"
#include "ui/MonitorDlg.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// 33 players with high-bit names, all colours, and 20 serverinfo pairs.
void FillFullServer(CMonitorDlg& dialog)
{
    StatusModel& status = Seam(dialog).status;
    for (int row = 0; row < kMaxPlayers; ++row) {
        PlayerEntry& player = status.players[static_cast<std::size_t>(row)];
        player.userId = row + 1;
        // The first byte of each name has its high bit set, so every row carries a high-bit name.
        player.name = "\xD0layer " + std::to_string(row);
        // Frags fall by 3 a row, so the rows arrive already ordered and with no ties.
        player.frags = 100 - 3 * row;
        player.minutes = row;
        player.topColor = row % 15;
        // Multiplying by 7 spreads the bottom colours apart from the top ones; for example, row 3
        // gives top 3 and bottom 21 % 15 = 6.
        player.bottomColor = (row * 7) % 15;
        player.ping = 20 + row;
        player.skin = row % 2 ? "red" : "blue";
    }
    // The count and the empty flag are set to agree, as a read reply would leave them.
    status.playerCount = kMaxPlayers;
    status.serverEmpty = false;
    ServerInfoTable& info = status.serverInfo;
    for (int pair = 0; pair < 20; ++pair) {
        info.infoKeys[static_cast<std::size_t>(pair)] =
            pair == 0 ? "hostname" : "key" + std::to_string(pair);
        info.infoValues[static_cast<std::size_t>(pair)] = "value " + std::to_string(pair);
    }
    info.infoCount = 20;
    // The totals are set directly rather than computed from the rows; the three team values add up
    // to 1234.
    Seam(dialog).totals = {1234, {600, 500, 134}, 42};
}

void BM_RefreshDisplay33Rows(benchmark::State& state)
{
    const bool rebuildServerInfo = state.range(0) != 0;
    CMonitorDlg dialog;
    dialog.Create();
    FillFullServer(dialog);
    for (auto _ : state) {
        // This is set on every pass, so each call sees the same countdown: 0 makes this refresh
        // rebuild the serverinfo, 5 does not.
        Seam(dialog).infoRefreshCountdown = rebuildServerInfo ? 0 : 5;
        dialog.RefreshDisplay();
        benchmark::DoNotOptimize(Seam(dialog).playerList.GetItemCount());
    }
}
BENCHMARK(BM_RefreshDisplay33Rows)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("serverinfo")
    ->Unit(benchmark::kMicrosecond);

void BM_SwatchImageList(benchmark::State& state)
{
    for (auto _ : state) {
        CImageList images;
        // The list is built anew each pass, so loading and decoding the strip are timed every
        // time.
        images.Create(kSwatchStripId, 16);
        benchmark::DoNotOptimize(images.GetImageCount());
    }
}
BENCHMARK(BM_SwatchImageList)->Unit(benchmark::kMicrosecond);

void BM_DecodeSwatchStrip(benchmark::State& state)
{
    // The bytes are loaded once, outside the loop, so only the decoding is timed.
    const std::vector<std::uint8_t> bytes = AfxLoadBitmapBytes(kSwatchStripId);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodePackedDib(bytes));
}
BENCHMARK(BM_DecodeSwatchStrip)->Unit(benchmark::kMicrosecond);

} // namespace
