#pragma once
// The page count of a PDF file as poppler's pdfinfo reads it; -1 when pdfinfo
// cannot open the file as a PDF document.
#include <cstdio>
#include <string>

namespace sg::test {

inline int PdfPageCount(const std::string& path) {
    const std::string command = "pdfinfo '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    if (pclose(pipe) != 0) return -1;
    const std::size_t at = text.find("\nPages:");
    if (at == std::string::npos) return -1;
    return std::stoi(text.substr(at + 7));
}

} // namespace sg::test
