#include "listing/LineEndNormaliser.h"

#include "state/ByteScan.h"

namespace sg {

void LineEndNormaliser::Append(std::string_view bytes, std::string& out) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    if (p == end) return;
    if (afterCr_ && *p == '\n') ++p;  // the LF of a CR LF split between two reads
    afterCr_ = false;
    StopScanner lineEnds(p, end, '\r', '\n', '\r', '\n');
    while (p < end) {
        const char* hit = lineEnds.Next(p);
        out.append(p, static_cast<std::size_t>(hit - p));
        if (hit == end) {
            lineOpen_ = true;
            return;
        }
        // A lone LF stays in its line and becomes CR LF there; a CR (or CR LF)
        // ends the line, which line writing ends with CR LF.
        out.append("\r\n", 2);
        p = hit + 1;
        if (*hit == '\n') {
            lineOpen_ = true;
            continue;
        }
        lineOpen_ = false;
        if (p == end) {
            afterCr_ = true;
        } else if (*p == '\n') {
            ++p;
        }
    }
}

void LineEndNormaliser::Finish(std::string& out) const {
    if (lineOpen_) out.append("\r\n", 2);
}

} // namespace sg
