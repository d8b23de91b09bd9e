#include "ui/main/ListingCheck.h"

#include <filesystem>
#include <system_error>

#include "listing/ListingIntake.h"
#include "listing/ListingRead.h"
#include "state/WholeFile.h"

namespace sg::ui {

ListingCheck CheckListing(const std::string& folder, const sg::HostsConfig& hosts) {
    ListingCheck check;
    const std::string path = folder + sg::listing::kListingFileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return check;
    const std::optional<std::string> bytes = sg::ReadWholeFile(path);
    if (!bytes) {
        check.fault = "\"" + std::string(sg::listing::kListingFileName) + "\" in " + folder + " cannot be read.";
        return check;
    }
    const sg::listing::ListingRead read = sg::listing::ReadListing(*bytes, hosts);
    check.scenes = static_cast<int>(read.rows.size());
    if (read.error && read.error->kind != sg::listing::ListingErrorKind::UnknownGatewayVersion) {
        check.fault = "The listing in " + folder + " cannot be used: " + read.error->text + ".";
        return check;
    }
    if (read.linkCount == 0) {
        std::string text = "\"" + std::string(sg::listing::kListingFileName) + "\" in " + folder +
                           " holds no browse link of a scene";
        if (read.centre == "undetermined") text += ", and its first line names no data centre";
        text += ": it is not the result page of an EOS Data Gateway search, or it was saved incomplete. "
                "Save the gateway's result page again under that name, then choose the folder again.";
        check.fault = text;
    }
    return check;
}

} // namespace sg::ui
