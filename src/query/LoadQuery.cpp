// Load query: the click of cmdLoadQuery. Reads the latitude/longitude box back
// out of a query file; reports nothing.
#include <optional>
#include <string_view>

#include "state/ChannelGuard.h"
#include "query/FieldReader.h"
#include "query/PlainNumberText.h"
#include "query/QueryForm.h"
#include "query/QueryHandlers.h"
#include "state/FileChannels.h"
#include "state/Dialogs.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg::query {

namespace {

// Name filter of the open dialog: one entry, the description "Query file (*.query) "
// followed by the pattern in parentheses, as Qt's file dialogs take it.
constexpr const char* kQueryFileFilter = "Query file (*.query) (*.query)";

struct BoundKey {
    const char* word;
    QueryBox box;
    const char* suffix;
};

// Tested in this order; the first word found in a field decides.
constexpr BoundKey kBoundKeys[] = {
    {"NORTH", QueryBox::NLat, "_LATITUDE"},
    {"SOUTH", QueryBox::SLat, "_LATITUDE"},
    {"EAST", QueryBox::ELon, "_LONGITUDE"},
    {"WEST", QueryBox::WLon, "_LONGITUDE"},
};

// The bound's text in a field that holds `suffix` at `at`: what follows the
// first "=" after the suffix ("NORTH_LATITUDE = 55.5" gives " 55.5"); without
// an "=" there, what follows the suffix.
std::string_view ValueText(std::string_view field, std::size_t at, std::string_view suffix) {
    std::size_t after = at + suffix.size();
    std::size_t equals = field.find('=', after);
    return field.substr(equals == std::string_view::npos ? after : equals + 1);
}

// Reads the fields of the open file on channel 1 into the boxes; returns at
// the end of the file, throws StepError on a field that fails.
void ReadBounds(FileChannels& files, QueryForm& form) {
    FieldReader reader(files, 1);
    while (!reader.AtEnd()) {
        const std::string field = reader.Next();
        for (const BoundKey& key : kBoundKeys) {
            if (field.find(key.word) == std::string::npos) continue;
            std::size_t at = field.find(key.suffix);
            if (at == std::string::npos) {
                throw StepError(std::string("The field \"") + field + "\" lacks " + key.suffix);
            }
            double value = NumericValue(ValueText(field, at, key.suffix));
            form.SetText(key.box, PlainNumberText(value));
            break;
        }
    }
}

} // namespace

void LoadQuery(QueryContext& ctx) {
    // A cancel leaves the last choice as it was, so the last file is loaded again.
    std::optional<ChosenFile> chosen = ctx.dialogs.ChooseOpenFile(kQueryFileFilter);
    if (chosen) {
        ctx.memory.lastPath = chosen->path;
        ctx.memory.lastTitle = chosen->title;
    }
    const std::string& path = ctx.memory.lastPath;
    const std::string& title = ctx.memory.lastTitle;

    // From here every failure ends the load silently.
    if (title.size() > path.size()) return;
    ctx.form.SetText(QueryBox::QueryFolder, path.substr(0, path.size() - title.size()));
    try {
        ChannelGuard channel(ctx.files);
        channel.OpenForReading(1, path);
        ReadBounds(ctx.files, ctx.form);
        channel.Close(1);
    } catch (const StepError&) {
        // Silent: the boxes set so far keep their texts.
    }
}

} // namespace sg::query
