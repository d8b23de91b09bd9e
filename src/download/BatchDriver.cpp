#include "download/BatchDriver.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "download/BatchContext.h"
#include "download/BatchTexts.h"
#include "download/BrowseImageFetch.h"
#include "download/BrowserPhase.h"
#include "download/RunMode.h"
#include "listing/BrowseLinks.h"
#include "listing/ImageNaming.h"
#include "listing/PlainFileName.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/FileExists.h"
#include "state/MainWindowPort.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg {
namespace {

using namespace batch;

enum class ItemEnd { Next, SignIn };

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw StepError("Cannot read the size of \"" + path + "\": " + ec.message());
    return size;
}

class BatchRun {
public:
    explicit BatchRun(BatchContext& ctx)
        : ctx_(ctx), state_(ctx.listing.state), window_(ctx.listing.window),
          mode_([this](const std::string& failure) { window_.SetStatusText(2, failure); }) {}

    BatchOutcome Run() {
        mode_.Step("Collecting the browse links", [&] { CreateArray(ctx_.listing); });
        mode_.Step("Naming the images", [&] { CollectImageNames(ctx_.listing); });

        int last = 0;
        int first = 0;
        mode_.Step("Taking the range of the run", [&] {
            last = ToInt16(state_.ToIndex);
            first = ToInt16(state_.FromIndex);
        });

        for (int index = first; index <= last; ++index) {
            state_.CurrentIndex = static_cast<std::int16_t>(index);
            if (RunItem() == ItemEnd::SignIn) return BatchOutcome::SignInRequired;
        }
        // One past the last item, or the first index when the range was empty.
        const int after = std::max(first, last + 1);
        if (after <= INT16_MAX) state_.CurrentIndex = static_cast<std::int16_t>(after);

        window_.Message(kAllLoaded, MsgIcon::None);
        std::error_code ec;
        std::filesystem::remove(state_.WorkFolder + kPageFile, ec);
        std::filesystem::remove(state_.WorkFolder + kLinesFile, ec);
        return BatchOutcome::Completed;
    }

private:
    ItemEnd RunItem() {
        const std::int16_t index = state_.CurrentIndex;
        const std::string number = NumberText(index);
        mode_.Step("Showing the item number", [&] { window_.SetStatusText(3, number); });

        // An index without a link or a name: in tolerant mode the item is passed over.
        std::string name;
        const bool listed = mode_.Step("Taking the link and image name of item " + number, [&] {
            state_.CurrentUrl = ListEntry(state_.BrowseUrls, index, "browse link");
            name = ListEntry(state_.ImageNames, index, "image name");
        });
        if (!listed) {
            Notice("No link or image name for item " + number);
            return ItemEnd::Next;
        }
        // A name from the listing must never lead outside the working folder.
        if (!IsPlainFileName(name)) {
            Notice("Refused unsafe image name for item " + number);
            return ItemEnd::Next;
        }

        const std::string path = state_.WorkFolder + name;
        bool present = true;  // a failing test counts as true
        mode_.Step("Testing whether the image of item " + number + " is present", [&] {
            present = FileExists(ctx_.listing.files, path) && SizeOf(path) != 0;
        });

        if (present) {
            state_.SkipCurrent = true;
        } else {
            BrowserPhase phase(ctx_, mode_, name);
            if (phase.Run() == BrowserState::SignInRequired) return ItemEnd::SignIn;
        }
        mode_.Step("Fetching the image of item " + number, [&] { DownloadBrowseImage(ctx_); });
        return ItemEnd::Next;
    }

    void Notice(const std::string& text) {
        mode_.Step("Showing a notice", [&] { window_.SetStatusText(2, text); });
    }

    BatchContext& ctx_;
    DownloadState& state_;
    MainWindowPort& window_;
    RunMode mode_;
};

} // namespace

BatchOutcome RunBatch(BatchContext& ctx) {
    MainWindowPort& window = ctx.listing.window;
    const std::string folder = window.Text(TextBox::WorkFolder);
    if (folder.empty() || folder.back() != '/') {
        window.Message(kNoWorkFolder, MsgIcon::Warning);
        return BatchOutcome::NoWorkFolder;
    }
    try {
        return BatchRun(ctx).Run();
    } catch (const std::exception& e) {
        // Only a strict-mode step gets here; tolerant steps are passed over.
        window.Message(std::string("The batch stopped. ") + e.what(), MsgIcon::Critical);
        return BatchOutcome::Failed;
    }
}

} // namespace sg
