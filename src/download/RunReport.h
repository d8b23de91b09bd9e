#pragma once
// The run report "scenegrab-report.json": the ledger of the last run as a JSON
// object, written whole into the working folder at the end of every run.
#include <string>

#include "download/RunLedger.h"

namespace sg::download {
inline constexpr const char* kReportFileName = "scenegrab-report.json";

std::string ReportJson(const RunLedger& ledger);
// Throws StepError when the text is not a run report.
RunLedger ParseReportJson(const std::string& text);

// Where a report goes: the working folder's own file, where a link at the name
// is replaced; or a copy the user named, where a link leads to the file to write.
enum class ReportPlace { WorkingFolder, NamedCopy };
// Replaces the file whole through a temporary file beside it; throws StepError.
void WriteReportFile(const std::string& path, const RunLedger& ledger,
                     ReportPlace place = ReportPlace::WorkingFolder);
// The report at `path`; throws StepError when it cannot be read or parsed.
RunLedger ReadReportFile(const std::string& path);

} // namespace sg::download
