#pragma once
// Field reading of a query file, on top of line reading of a file channel
// (a line ends at CR or CR LF; a lone LF stays in the text):
//  - blanks and tabs before a field are skipped;
//  - a field that begins with a double quote is the text up to the next double
//    quote on that line (commas included), both quotes dropped; the rest up to
//    and including the next comma or the line end is passed over;
//  - otherwise the field is the text up to the next comma or the line end,
//    which is consumed and not part of the field;
//  - an empty line gives an empty field, and so does the end of a line that
//    follows a comma.
// Each byte is looked at a fixed number of times.
#include <cstddef>
#include <string>

namespace sg {
class FileChannels;
} // namespace sg

namespace sg::query {

class FieldReader {
public:
    FieldReader(FileChannels& files, int channel) : files_(files), channel_(channel) {}

    // True when no field is left: the last line is used up and the file is at its end.
    bool AtEnd();
    // The next field; throws StepError when none is left (reading past the end).
    std::string Next();

private:
    FileChannels& files_;
    int channel_;
    std::string line_;
    std::size_t pos_ = 0;
    bool haveLine_ = false;  // line_ still holds a field from pos_ on
};

} // namespace sg::query
