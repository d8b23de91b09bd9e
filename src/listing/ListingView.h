#pragma once
// The controls of the "Go on" tab that the listing intake reads and fills in:
// the working folder and the range boxes, the server list, the version label
// and the range caption.
#include <cstdint>
#include <string>

namespace sg::listing {

enum class ListingBox { WorkFolder, From, To };

class ListingView {
public:
    virtual ~ListingView() = default;

    virtual std::string Text(ListingBox box) = 0;
    virtual void SetText(ListingBox box, const std::string& text) = 0;

    // cmbServer: the data centres in the order of kDataCentres, then
    // "undetermined" (kUndeterminedIndex), then "STAC".
    virtual void SelectServer(int index) = 0;
    virtual std::string ServerText() = 0;

    virtual std::string GatewayVerCaption() = 0;  // lblGatewayVer
    virtual void SetGatewayVerCaption(const std::string& caption) = 0;
    virtual void SetCountCaption(const std::string& caption) = 0;  // CountTxt

    // What a batch shows of its range in the boxes. The run takes its range
    // once, where it is asked for (RangeBounds); these only show it.
    // The first item of the run, where the From box gave none.
    virtual void ShowFrom(std::int16_t index);
    // The last item of the listing, where the To box was empty or past it.
    virtual void ShowTo(std::int16_t index);
    // After each item: a From box that the user set past the To box is set
    // to the To box's text (the next run starts there).
    virtual void KeepFromAtMostTo();
};

} // namespace sg::listing
