#pragma once
// The user's marks, kept in the working folder as "scenegrab-marks.tsv": one
// line per marked scene, "index<TAB>image<TAB>keep|reject". At every change the
// file is re-read under a lock, only the lines of the scenes marked change, and
// it is replaced whole through a temporary file.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "review/SceneCatalogueData.h"

namespace sg::review {

inline constexpr const char* kMarksFileName = "scenegrab-marks.tsv";

struct MarkLine {
    std::string image;
    Mark mark = Mark::None;
};

// The lines of `folder`'s marks file by index; no file gives no lines. Lines
// that do not read as a mark line are skipped; of two lines for one index the
// later counts. Throws sg::StepError when the file exists but cannot be read.
std::map<int, MarkLine> ReadMarksFile(const std::string& folder);

// Sets each row's mark from the file; a line whose image is not the image of
// that index's row (the listing changed) is ignored.
void ApplyMarks(SceneCatalogue& catalogue);

inline constexpr const char* kMarksLockFileName = ".scenegrab-marks.lock";

// The mark of one scene, the scene being its index and image.
struct MarkChange {
    int index = 0;
    std::string image;
    Mark mark = Mark::None;
};

// The marks file's text `before` with only the lines of the scenes in
// `changes` changed, in their order: a scene's first line takes its new mark
// (keeping its line end), its later lines go, and a clear removes them all; a
// scene without a line gets one, before the first mark line of a higher index
// (or at the end), ending as the file's lines do. Every other line stays as it
// stands: other indexes, other images at an index, unknown words, comments,
// CR LF ends, a last line without an end. One pass over the file and the
// changes (each change in logarithmic time), so marking 200 000 scenes at once
// is as quick as reading the file. A change of an index below 1 (no scene)
// is left out.
std::string MarksTextWith(std::string_view before, const std::vector<MarkChange>& changes);

// Saves marks: re-reads the folder's marks file while holding its lock
// (".scenegrab-marks.lock", waited for), changes only the lines of the scenes
// in `changes` (MarksTextWith) and replaces the file whole through a temporary
// file renamed over it. Throws sg::StepError when it cannot be read or
// written; the previous file is then left as it was.
void SaveMarks(const std::string& folder, const std::vector<MarkChange>& changes);

// Marks rows (`index` counted from 1) and saves them with SaveMarks. An index
// outside the listing, or an image name with a line break, throws
// sg::StepError before anything is changed; when saving fails the rows keep
// their previous marks and sg::StepError is thrown.
void SetMarks(SceneCatalogue& catalogue, const std::vector<std::pair<int, Mark>>& marks);

// SetMarks of one row.
void SetMark(SceneCatalogue& catalogue, int index, Mark mark);

} // namespace sg::review
