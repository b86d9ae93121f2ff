// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the built tallyhawk-query from tests, and writes reply fixtures to temporary files.
#pragma once

#include "ChildProcess.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// `deadline`: how long the query may run before it is killed (a guard, not a measure).
inline ProcessResult RunQuery(std::vector<std::string> arguments,
                              std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    arguments.insert(arguments.begin(), TALLYHAWK_QUERY_PATH);
    return RunProcess(arguments, deadline);
}

// A file holding the bytes, removed when the object ends.
class TemporaryFile
{
public:
    explicit TemporaryFile(std::string_view bytes);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string path;
};

// JSON strings hold each reply byte as the code point of the same value: back to the bytes.
std::string CodePointsToBytes(const std::string& utf8);
