#pragma once
// The scenes of a demo search: N Landsat-7 granules with distinct acquisition
// times, the same for every run with the same N.
#include <string>
#include <vector>

namespace demo {

struct Scene {
    int index = 0;            // 1..N, in listing order
    std::string granule;      // e.g. LE7041035199918250 (letters and digits only)
    std::string acquired;     // e.g. "15 Jan 2000, 10:22:33"
    std::string imageName;    // the name the program gives the image: 150100_102233.jpg
};

inline constexpr int kMaxScenes = 32767;

// Scenes 1..count (count clamped to 0..kMaxScenes), the listing of a search.
// Acquisition days run from 1 Jul 1999 through 2005, evenly apart: a few
// scenes span the years (8 scenes: five before the scan line corrector of
// Landsat 7 failed on 31 May 2003, three after), 2376 or more take one day
// each, then round again an hour later.
std::vector<Scene> MakeScenes(int count);
// Scene `index` (1 or more) of a listing of `count` scenes.
Scene SceneAt(int index, int count);
// Scene `index` of the longest listing: one scene a day from 1 Jul 1999.
Scene SceneAt(int index);

// DDMMYY_HHMMSS.jpg for a date text such as "15 Jan 2000, 10:22:33" (years
// 1999..2005 shortened to two digits, the rest cut to 13 characters).
std::string ImageNameFor(const std::string& acquired);

// True when `granule` is a plausible granule id: 1..40 letters and digits.
bool IsGranuleId(const std::string& granule);

} // namespace demo
