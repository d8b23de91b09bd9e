/*
 * Derives a scene by arithmetic from its index and the listing's length, with no stored state, so
 * the same scene can be rebuilt at any time. SceneAt works out date, time, path and row, prints
 * them into the granule id and the date text, and hands that text to ImageNameFor for the file
 * name. MakeScenes repeats this for 1..count.
 */
#include "SceneCatalog.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

namespace demo {

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The search resumes after the inserted text, so a replacement is not scanned again. `from` must
// not be empty, since an empty text is found everywhere.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

namespace {

using namespace std::chrono;
const sys_days kFirstDay = year_month_day{year{1999}, month{7}, day{1}};
const sys_days kLastDay = year_month_day{year{2005}, month{12}, day{31}};
const int kDaysPerRound = static_cast<int>((kLastDay - kFirstDay).count()) + 1;

} // namespace

Scene SceneAt(int i) { return SceneAt(i, kMaxScenes); }

Scene SceneAt(int i, int count) {
    // A search of few scenes spans the years, one of many takes a day each.
    const int step = std::max(1, kDaysPerRound / std::max(1, count));
    // With 8 scenes the step is 2376 / 8 = 297 days, so scene 8 lies 2079 days on, at 10 Mar 2005.
    const long long offset = static_cast<long long>(i - 1) * step;
    const int dayOffset = static_cast<int>(offset % kDaysPerRound);
    const int round = static_cast<int>(offset / kDaysPerRound);  // 0 for the first 2376 days
    const year_month_day date{kFirstDay + days{dayOffset}};
    const int doy = static_cast<int>((sys_days{date} - sys_days{date.year() / January / 1}).count()) + 1;
    // The hour keeps the rounds apart: in the longest listing scene 2377 is back on 1 Jul 1999,
    // but at 09 instead of 08.
    const int hour = (8 + round) % 24;
    const int minute = (i * 13) % 60;
    const int second = (i * 29 + 7) % 60;
    const int path = 1 + (i * 7) % 233;
    const int row = 1 + (i * 3) % 248;

    char granule[48];
    std::snprintf(granule, sizeof granule, "LE7%03d%03d%04d%03d%02d", path, row, static_cast<int>(date.year()),
                  doy, 50 + round % 50);
    char acquired[48];
    std::snprintf(acquired, sizeof acquired, "%u %s %d, %02d:%02d:%02d", static_cast<unsigned>(date.day()),
                  kMonths[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()), hour, minute,
                  second);
    Scene s;
    s.index = i;
    s.granule = granule;
    s.acquired = acquired;
    s.imageName = ImageNameFor(s.acquired);
    return s;
}

std::vector<Scene> MakeScenes(int count) {
    count = std::clamp(count, 0, kMaxScenes);
    std::vector<Scene> scenes;
    scenes.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) scenes.push_back(SceneAt(i, count));
    return scenes;
}

std::string ImageNameFor(const std::string& acquired) {
    std::string t = acquired;
    // Years go first, while the colons still split the time: without them 12:00:05 would read
    // 120005, and the 2000 in it would be shortened too.
    for (const char* y : {"1999", "2000", "2001", "2002", "2003", "2004", "2005"}) {
        ReplaceAll(t, y, std::string(y + 2));
    }
    for (int m = 0; m < 12; ++m) {
        char number[3];
        std::snprintf(number, sizeof number, "%02d", m + 1);
        ReplaceAll(t, std::string(" ") + kMonths[m] + " ", number);
    }
    ReplaceAll(t, ":", "");
    ReplaceAll(t, ", ", "_");
    return t.substr(0, 13) + ".jpg";
}

bool IsGranuleId(const std::string& granule) {
    return !granule.empty() && granule.size() <= 40 &&
           std::all_of(granule.begin(), granule.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

} // namespace demo
