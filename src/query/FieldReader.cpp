#include "query/FieldReader.h"

#include "state/FileChannels.h"

namespace sg::query {

bool FieldReader::AtEnd() { return !haveLine_ && files_.AtEnd(channel_); }

std::string FieldReader::Next() {
    if (!haveLine_) {
        line_ = files_.ReadLine(channel_);  // throws at the end of the file
        pos_ = 0;
        haveLine_ = true;
    }
    const std::size_t n = line_.size();
    while (pos_ < n && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;

    std::string field;
    std::size_t stop;  // where the field's text ends
    if (pos_ < n && line_[pos_] == '"') {
        std::size_t close = line_.find('"', pos_ + 1);
        if (close == std::string::npos) close = n;
        field.assign(line_, pos_ + 1, close - pos_ - 1);
        stop = close < n ? close + 1 : n;
        // The rest up to the next comma is passed over.
        std::size_t comma = line_.find(',', stop);
        stop = comma == std::string::npos ? n : comma;
    } else {
        std::size_t comma = line_.find(',', pos_);
        stop = comma == std::string::npos ? n : comma;
        field.assign(line_, pos_, stop - pos_);
    }
    if (stop < n) {
        pos_ = stop + 1;  // past the comma; a field follows on this line
    } else {
        haveLine_ = false;  // the line end is consumed
        line_.clear();
    }
    return field;
}

} // namespace sg::query
