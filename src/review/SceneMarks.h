#pragma once
// The user's marks, kept in the working folder as "scenegrab-marks.tsv": one
// line per marked scene, "index<TAB>image<TAB>keep|reject". The file is replaced
// whole through a temporary file at every change.
#include <map>
#include <string>

#include "review/SceneRow.h"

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

// Writes the marks of all rows as the folder's marks file, through a temporary
// file renamed over it. Throws sg::StepError when it cannot be written; the
// previous file is then left as it was.
void SaveMarks(const SceneCatalogue& catalogue);

// Marks one row (`index` counted from 1) and saves the file. When saving fails
// the row keeps its previous mark and sg::StepError is thrown.
void SetMark(SceneCatalogue& catalogue, int index, Mark mark);

} // namespace sg::review
