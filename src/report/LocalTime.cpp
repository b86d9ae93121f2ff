// SPDX-License-Identifier: GPL-2.0-or-later
// The one local-time spelling of our JSON: ISO 8601 with milliseconds and a colon in the offset.
#include "report/LocalTime.h"

#include <cstdio>
#include <ctime>

namespace {

using std::chrono::system_clock;

// The years whose every instant, moved by an offset of up to a day, a system_clock time point
// holds (in nanoseconds: 1677-09-21 to 2262-04-11).
constexpr int kFirstYear = 1678;
constexpr int kLastYear = 2261;
// These asserts check that two days either side of the accepted years stay inside system_clock's
// range. Subtracting an offset of up to 23:59 in ParseIsoTime then cannot overflow.
static_assert(std::chrono::sys_days(std::chrono::year(kFirstYear) / 1 / 1) - std::chrono::days(2) >=
              std::chrono::ceil<std::chrono::days>(system_clock::time_point::min()));
static_assert(std::chrono::sys_days(std::chrono::year(kLastYear + 1) / 1 / 1) +
                  std::chrono::days(2) <=
              std::chrono::floor<std::chrono::days>(system_clock::time_point::max()));

// Reads exactly `digits` decimal digits, so "2024" gives 2024 and "20x4" fails. `at` advances only
// on success; on failure `value` may hold a partial number.
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t digits, int& value)
{
    if (at + digits > text.size())
        return false;
    value = 0;
    for (std::size_t index = 0; index < digits; ++index) {
        const char digit = text[at + index];
        if (digit < '0' || digit > '9')
            return false;
        value = value * 10 + (digit - '0');
    }
    at += digits;
    return true;
}

bool Expect(std::string_view text, std::size_t& at, char wanted)
{
    if (at >= text.size() || text[at] != wanted)
        return false;
    ++at;
    return true;
}

} // namespace

// Splits the time into whole seconds and milliseconds, rounding toward negative infinity. For -1
// ms, the division gives 0 and the remainder -1, which the branch below turns into second -1 and
// .999, that is 1969-12-31T23:59:59.999 in UTC.
std::string FormatLocalIsoTime(system_clock::time_point time)
{
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    long long fraction = milliseconds % 1000;
    if (fraction < 0) {
        fraction += 1000;
        --seconds;
    }
    std::tm local{};
    // Besides the fields, localtime_r fills tm_gmtoff, the local offset from UTC in seconds, which
    // gives the suffix below.
    localtime_r(&seconds, &local);
    // The buffer holds the 19-character date and time plus the 10-character ".mmm+hh:mm" suffix,
    // with room to spare.
    char text[48];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    // The sign and the magnitude are written apart so that a negative offset prints cleanly. -330
    // minutes gives absolute 330, written as -05:30.
    const long offsetMinutes = local.tm_gmtoff / 60;
    const long absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::snprintf(text + length, sizeof text - length, ".%03lld%c%02ld:%02ld", fraction,
                  offsetMinutes < 0 ? '-' : '+', absolute / 60, absolute % 60);
    return text;
}

namespace {

// Flooring drops the fraction toward the past even before the epoch, so a time shows the second it
// falls in.
std::string FormatLocalSeconds(system_clock::time_point time, const char* format)
{
    const std::time_t seconds =
        system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace

std::string FormatLocalDateTime(system_clock::time_point time)
{
    return FormatLocalSeconds(time, "%Y-%m-%d %H:%M:%S");
}

std::string FormatLocalClockTime(system_clock::time_point time)
{
    return FormatLocalSeconds(time, "%H:%M:%S");
}

// Accepts only YYYY-MM-DDTHH:MM:SS, an optional fraction, then Z or ±HH:MM, with nothing after.
// Any other text, a missing offset or a date that is out of range gives a Fail message.
Result<system_clock::time_point> ParseIsoTime(std::string_view text)
{
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, at, 4, year) || !Expect(text, at, '-') ||
        !ReadNumber(text, at, 2, month) || !Expect(text, at, '-') ||
        !ReadNumber(text, at, 2, day) || !Expect(text, at, 'T') || !ReadNumber(text, at, 2, hour) ||
        !Expect(text, at, ':') || !ReadNumber(text, at, 2, minute) || !Expect(text, at, ':') ||
        !ReadNumber(text, at, 2, second))
        return Fail("not an ISO 8601 time");
    // The year is checked before any arithmetic, so that the asserts' margin keeps the result
    // inside system_clock's range.
    if (year < kFirstYear || year > kLastYear)
        return Fail("a year outside 1678 to 2261");
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Second 60 is accepted as a leap second. It simply adds on, so 23:59:60 lands at midnight of
    // the next day.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60)
        return Fail("not a valid date and time");
    long long milliseconds = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t digitsStart = at;
        // The fraction's digits are weighted 100, 10 and 1, and scale then reaches 0, so later
        // digits are read but ignored: ".25" gives 250 ms and ".1239" gives 123.
        long long scale = 100;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            milliseconds += (text[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == digitsStart)
            return Fail("not an ISO 8601 time");
    }
    int offsetMinutes = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at++] == '-' ? -1 : 1;
        int offsetHours = 0, offsetRest = 0;
        if (!ReadNumber(text, at, 2, offsetHours) || !Expect(text, at, ':') ||
            !ReadNumber(text, at, 2, offsetRest) || offsetHours > 23 || offsetRest > 59)
            return Fail("not an ISO 8601 offset");
        // "-05:30" gives -330 minutes.
        offsetMinutes = sign * (offsetHours * 60 + offsetRest);
    } else {
        return Fail("an ISO 8601 time needs its offset");
    }
    if (at != text.size())
        return Fail("not an ISO 8601 time");
    // UTC is the local time minus the offset. 17:24:29.250+01:00 gives 16:24:29.250 UTC.
    return system_clock::time_point(
        std::chrono::sys_days(date).time_since_epoch() + std::chrono::hours(hour) +
        std::chrono::minutes(minute) + std::chrono::seconds(second) +
        std::chrono::milliseconds(milliseconds) - std::chrono::minutes(offsetMinutes));
}
