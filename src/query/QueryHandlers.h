#pragma once
// The three buttons of the Query tab: Create query, Load query, choose the query folder.
#include <string>

namespace sg {
struct DownloadState;
class FileChannels;
class Dialogs;
} // namespace sg

namespace sg::query {
class QueryForm;

// What the dialogs remember between uses, for as long as the main window lives.
struct QueryMemory {
    std::string lastPath;          // open dialog: last full path chosen
    std::string lastTitle;         // open dialog: its file name part
    std::string rememberedFolder;  // folder chooser: last confirmed folder
};

struct QueryContext {
    DownloadState& state;
    FileChannels& files;
    QueryForm& form;    // the Query tab
    Dialogs& dialogs;
    QueryMemory& memory;
};

void CreateQuery(QueryContext& ctx);        // cmdQuery
void LoadQuery(QueryContext& ctx);          // cmdLoadQuery
void ChooseQueryFolder(QueryContext& ctx);  // cmdBrowseQuery

} // namespace sg::query
