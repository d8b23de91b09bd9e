// Choose query folder: the click of cmdBrowseQuery. The query folder also
// becomes the working folder, so downloaded images land beside the query.
#include <optional>

#include "query/QueryForm.h"
#include "query/QueryHandlers.h"
#include "state/DownloadState.h"
#include "state/Dialogs.h"

namespace sg::query {

void ChooseQueryFolder(QueryContext& ctx) {
    std::optional<std::string> chosen =
        ctx.dialogs.ChooseFolder("Choose destination folder", ctx.memory.rememberedFolder);
    if (chosen && !chosen->empty()) ctx.memory.rememberedFolder = *chosen;

    // Nothing chosen yet: keep everything as it is rather than making "/" the folder.
    std::string folder = ctx.memory.rememberedFolder;
    if (folder.empty()) return;
    if (folder.back() != '/') folder += '/';

    ctx.state.queryFolder = folder;
    ctx.form.SetText(QueryBox::QueryFolder, folder);
    ctx.state.workFolder = folder;
    ctx.form.SetText(QueryBox::WorkFolder, folder);
}

} // namespace sg::query
