#pragma once
// The listing with CR LF line ends, as line reading and line writing make it
// (every line read, each LF in it replaced by CR LF, written with CR LF), but
// over the listing's bytes as they come, so no line is ever held whole: CR LF
// stays, a lone CR or a lone LF becomes CR LF, and a last line without an end
// gets one.
#include <string>
#include <string_view>

namespace sg::listing {
class LineEndNormaliser {
public:
    // The normalised form of the next bytes of the listing: `bytes` themselves
    // (or the end of them) when every line end in them is CR LF already,
    // otherwise what it wrote into `scratch`. Holds until the next call.
    std::string_view Next(std::string_view bytes, std::string& scratch);
    // Appends to `out` the normalised form of the next bytes of the listing.
    void Append(std::string_view bytes, std::string& out);
    // Appends what the end of the listing needs: CR LF after a last line without one.
    void Finish(std::string& out) const;

private:
    // Writes the normalised form of the next bytes to `out`, which has room
    // for twice as many; gives one past the last byte written.
    char* Write(std::string_view bytes, char* out);

    bool afterCr_ = false;  // the last byte so far is a CR (an LF next belongs to it)
    bool lineOpen_ = false; // bytes after the last line end (a line not yet ended)
};

} // namespace sg::listing
