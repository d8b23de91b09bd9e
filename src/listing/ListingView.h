#pragma once
// The controls of the "Go on" tab that the listing intake reads and fills in:
// the working folder and the range boxes, the server list, the version label
// and the range caption.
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
};

} // namespace sg::listing
