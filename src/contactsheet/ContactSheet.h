#pragma once
// The contact sheet of a working folder's scenes: pages of thumbnails, each
// labelled with its index and name, its acquisition time and its bright share,
// written as a PDF document or as PNG pages. Needs a QGuiApplication (fonts)
// but no window system; may run on any thread.
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "review/SceneCatalogueData.h"

namespace sg::contactsheet {

enum class SheetFormat { Pdf, Png };

// The format the file name asks for: ".pdf" or ".png", in any letter case.
std::optional<SheetFormat> SheetFormatOf(const std::string& path);

inline constexpr int kSheetColumns = 4;
inline constexpr int kSheetRows = 5;
inline constexpr int kScenesPerPage = kSheetColumns * kSheetRows;

// Pages needed for `scenes` scenes.
int SheetPages(std::size_t scenes);

// The files of a PNG sheet of `pages` pages: the first page is `path` itself,
// page k after it goes beside it as "<stem>-k.png" ("sheet.png", "sheet-2.png").
std::vector<std::string> PngPageFiles(const std::string& path, int pages);

struct SheetResult {
    int pages = 0;
    std::vector<std::string> files;  // what was written, in page order
};

// Told after each page is drawn (page counted from 1); called on the writing thread.
using SheetProgress = std::function<void(int page, int pages)>;

// Writes the scenes `indexes` (counted from 1, in page order) of `catalogue`
// to `path`, PDF or PNG by its name. Each file is written whole to a temporary
// file and renamed over the old one, so a failure leaves no half sheet.
// Thumbnails are decoded on worker threads. Throws sg::StepError with a
// message for the user: an unknown format, no scenes, a file that cannot be
// written, or `cancel` set while it works. `shown` names the filter the
// scenes were chosen by ("Kept"), for the heading; empty: every scene.
SheetResult WriteContactSheet(const std::string& path, const sg::review::SceneCatalogue& catalogue,
                              const std::vector<int>& indexes, const SheetProgress& progress = {},
                              const std::atomic<bool>* cancel = nullptr, const std::string& shown = {});

} // namespace sg::contactsheet
