// SPDX-License-Identifier: GPL-2.0-or-later
// Appending one reply's match-record line: the standings of a committed 8-player reply
// formatted as the record line and written to a file, as each reply of a recording does. And
// reading back a record of about 100 MB of the 8-player reply's lines (more lines, and so more
// entries to keep, than a day of a busy server's), as the timeline's "Open Record..." does, with
// the memory it took beyond what the process had used before.
#include "TestData.h"
#include "report/MatchRecord.h"
#include "report/RecordWriter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void BM_AppendRecordLine(benchmark::State& state)
{
    AnsweredReply reply =
        ReadAnsweredReply(ReadTestDataFile("demo-match.reply"),
                          {TeamMode::Skin, {"red", "blue", ""}}, "127.0.0.1:27500", {});
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("record-bench-" + std::to_string(getpid()) + ".jsonl"))
                                 .string();
    {
        Result<std::unique_ptr<RecordWriter>> writer = RecordWriter::Open(path);
        if (!writer) {
            state.SkipWithError(writer.Error().c_str());
            return;
        }
        const auto recordingStarted = std::chrono::system_clock::now();
        for (auto _ : state) {
            reply.time = std::chrono::system_clock::now();
            const Result<bool> appended =
                (*writer)->Append(FormatRecordLine(reply, recordingStarted));
            benchmark::DoNotOptimize(appended);
        }
        state.SetLabel(std::to_string(FormatRecordLine(reply, recordingStarted).size()) +
                       " bytes a line");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_AppendRecordLine)->Unit(benchmark::kMicrosecond);

// The process's peak resident memory so far, in bytes.
double PeakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;
}

void BM_ReadRecord100MB(benchmark::State& state)
{
    using namespace std::chrono_literals;
    AnsweredReply reply =
        ReadAnsweredReply(ReadTestDataFile("demo-match.reply"),
                          {TeamMode::Skin, {"red", "blue", ""}}, "127.0.0.1:27500", {});
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("record-read-bench-" + std::to_string(getpid()) + ".jsonl"))
                                 .string();
    std::size_t lines = 0;
    {
        std::ofstream file(path, std::ios::binary);
        const auto recordingStarted = std::chrono::system_clock::time_point(1'797'000'000'000ms);
        for (std::size_t written = 0; written < 100'000'000; ++lines) {
            reply.time = recordingStarted + 1s * static_cast<int>(lines);
            const std::string line = FormatRecordLine(reply, recordingStarted);
            file << line;
            written += line.size();
        }
    }
    const double before = PeakMemory();
    for (auto _ : state) {
        const Result<RecordContents> contents = ReadRecordFile(path);
        if (!contents || contents->entries.size() != lines) {
            state.SkipWithError("the record did not read back whole");
            break;
        }
        benchmark::DoNotOptimize(contents->entries.data());
    }
    state.counters["peak_MB_more"] = (PeakMemory() - before) / 1e6;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.SetLabel(std::to_string(lines) + " lines");
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadRecord100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
