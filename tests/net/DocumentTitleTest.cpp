// The title of a document, read with an HTML parser as a browser reads it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "net/DocumentTitle.h"

namespace {

struct TitleCase {
    const char* what;
    std::string html;
    std::optional<std::string> title;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.what; }

class DocumentTitleOf : public ::testing::TestWithParam<TitleCase> {};

TEST_P(DocumentTitleOf, IsWhatABrowserShows) { EXPECT_EQ(sg::DocumentTitle(GetParam().html), GetParam().title); }

INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentTitleOf,
    ::testing::Values(
        TitleCase{"gateway page",
                  "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML><HEAD>"
                  "<TITLE>EOS Data Gateway: Browse Product</TITLE>\r\n</HEAD><BODY>x</BODY></HTML>\r\n",
                  "EOS Data Gateway: Browse Product"},
        TitleCase{"white space stripped and collapsed",
                  "<title>\r\n  EOS Data Gateway:\t\tBrowse\n Completed  </title>", "EOS Data Gateway: Browse Completed"},
        TitleCase{"character references", "<title>Landsat &amp; friends &#8212; &lt;7&gt;</title>",
                  "Landsat & friends \u2014 <7>"},
        TitleCase{"markup inside is text", "<title>a <b>bold</b> title</title>", "a <b>bold</b> title"},
        TitleCase{"first of two", "<head><title>First</title><title>Second</title></head>", "First"},
        TitleCase{"in the body", "<html><body><p>text</p><title>Late title</title></body></html>", "Late title"},
        TitleCase{"not closed", "<html><head><title>Open title", "Open title"},
        TitleCase{"commented out", "<!-- <title>Hidden</title> --><p>no title</p>", std::nullopt},
        TitleCase{"svg title is no document title",
                  "<body><svg><title>Drawing</title></svg></body>", std::nullopt},
        TitleCase{"empty title", "<title>  \r\n </title>", std::nullopt},
        TitleCase{"no title", "<html><body>just text</body></html>", std::nullopt},
        TitleCase{"not html at all", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), std::nullopt},
        TitleCase{"empty document", "", std::nullopt}),
    [](const ::testing::TestParamInfo<TitleCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

} // namespace
