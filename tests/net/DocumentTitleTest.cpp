// The title of a document, read with an HTML parser as a browser reads it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "net/DocumentTitle.h"

namespace {

// Feeds pages to DocumentTitle and compares the outcome with the expected title, or with nullopt
// where there is none to report. The table of TitleCase rows drives one parameterised test, in
// which the short description names the case. The tests after it build very large or deeply nested
// pages in loops and check that titles still come out right. Some also look at TitleSource, the
// shortened text meant for the parser, to see how little of a page remains in it.
struct TitleCase {
    const char* what;
    std::string html;
    std::optional<std::string> title;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// TitleCase. Failures then show the description instead of the raw bytes of the struct.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.what; }

class DocumentTitleOf : public ::testing::TestWithParam<TitleCase> {};

// Compares optionals, so a blank title has to come back as nullopt; an empty string would fail.
TEST_P(DocumentTitleOf, IsWhatABrowserShows) { EXPECT_EQ(sg::net::DocumentTitle(GetParam().html), GetParam().title); }

// The case that is not HTML gives its length of 10 because it contains a zero byte, at which a
// plain literal would end. The function at the end turns descriptions into test names.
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
        // Only the head is read.
        TitleCase{"in the body", "<html><body><p>text</p><title>Late title</title></body></html>", std::nullopt},
        TitleCase{"after an element of the body", "<p>text<title>Late title</title>", std::nullopt},
        TitleCase{"after what the head holds",
                  "<HTML><HEAD><META charset=utf-8><LINK rel=icon href=x><BASE href=/><STYLE>p<q>{}</STYLE>"
                  "<SCRIPT>if (a<b) document.write('<q><body>')</SCRIPT><!-- <body> --><TITLE>Kept</TITLE>",
                  "Kept"},
        TitleCase{"a tag inside a quoted value",
                  "<head><meta name='a' content=\"<body>\"><title lang=\"<q>\">After meta</title>", "After meta"},
        TitleCase{"text before it", "junk <3 <title>Still</title>", "Still"},
        TitleCase{"comment closed at once", "<!--><title>After</title>", "After"},
        TitleCase{"comment closed by --!>", "<!-- x --!><title>After</title>", "After"},
        TitleCase{"end tag that is a comment", "</ <title>In a comment</title>", std::nullopt},
        TitleCase{"quote that opens no value", "<title a \"<b\">Quoted</title>", "Quoted"},
        TitleCase{"comment not closed", "<!-- <title>Hidden</title>", std::nullopt},
        TitleCase{"not closed", "<html><head><title>Open title", "Open title"},
        TitleCase{"commented out", "<!-- <title>Hidden</title> --><p>no title</p>", std::nullopt},
        TitleCase{"svg title is no document title",
                  "<body><svg><title>Drawing</title></svg></body>", std::nullopt},
        TitleCase{"empty title", "<title>  \r\n </title>", std::nullopt},
        TitleCase{"no title", "<html><body>just text</body></html>", std::nullopt},
        TitleCase{"not html at all", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), std::nullopt},
        TitleCase{"empty document", "", std::nullopt}),
    [](const ::testing::TestParamInfo<TitleCase>& testCase) {
        std::string name;
        // Test names may not hold spaces or punctuation, so "gateway page" becomes gateway_page.
        // Descriptions must still differ after this, as names have to be unique. The cast is
        // needed because isalnum is undefined for negative values.
        for (const char* c = testCase.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// A page nested forty thousand tags deep, before or after its title, is read
// without gumbo taking the gigabytes such a depth costs it.
TEST(DocumentTitleBounds, DeeplyNestedPagesCostNothing) {
    std::string nested;
    for (int i = 0; i < 40000; ++i) nested += "<q>";
    EXPECT_EQ(sg::net::DocumentTitle("<html><head><title>EOS Data Gateway: Browse Product</title></head><body>" + nested),
              "EOS Data Gateway: Browse Product");
    // Inside a title, tags are plain text, and without an end tag the title runs to the end of the
    // page, so all 120,000 characters come back.
    EXPECT_EQ(sg::net::DocumentTitle("<html><head><title>Unclosed" + nested), "Unclosed" + nested);
    // The first q element already ends the head, so the title behind the nesting does not count.
    EXPECT_EQ(sg::net::DocumentTitle(nested + "<title>After</title>"), std::nullopt);
    std::string divs;
    for (int i = 0; i < 40000; ++i) divs += "<div><table><tr><td>";
    EXPECT_EQ(sg::net::DocumentTitle("<title>T</title>" + divs), "T");
}

// Comments by the hundred thousand, before the title or instead of one: one
// pass over the page, and the parser is given a space for them all.
TEST(DocumentTitleBounds, AHeadOfCommentsIsReadInOnePass) {
    // A comment takes 7 characters, so 700 * 1024 characters are 102,400 comments.
    std::string comments;
    while (comments.size() < 700 * 1024) comments += "<!---->";
    struct Case {
        std::string html;
        std::optional<std::string> title;
        // The upper limit for what TitleSource leaves of the page. In the first case the title
        // element alone takes 47 of the 60 characters, so there is no room for the comments around
        // it.
        std::size_t sourceAtMost;
    };
    const Case cases[] = {
        {comments + "<title>EOS Data Gateway: Browse Product</title>" + comments, "EOS Data Gateway: Browse Product", 60},
        {"<html><head>" + comments + "<!-- x --!>" + comments + "<TITLE>After</TITLE></head>", "After", 40},
        {comments + "<body>" + comments, std::nullopt, 10},
        {comments, std::nullopt, 10},
        {comments + "<!-- never closed", std::nullopt, 10},
        {"<!DOCTYPE html><?xml x?></ x>" + comments + "<title>T</title>", "T", 20},
    };
    // Started once the pages are built, so that putting them together does not count towards the
    // limit.
    const auto start = std::chrono::steady_clock::now();
    for (const Case& c : cases) {
        const std::string source = sg::net::TitleSource(c.html);
        EXPECT_LE(source.size(), c.sourceAtMost) << source.substr(0, 200);
        EXPECT_EQ(sg::net::DocumentTitle(c.html), c.title);
    }
    // Ample for six pages of 1.4 MB read in one pass each, where a second
    // search from every comment took a minute for one of them.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// Dropping a comment joins nothing: a "<" before it stays text.
TEST(DocumentTitleBounds, ADroppedCommentJoinsNoTag) {
    // Were the comment simply cut out, the "<" before it would meet "title>" and form a tag. The
    // space left in its place prevents that, and the next check shows that two comments in a row
    // leave a single space.
    EXPECT_EQ(sg::net::DocumentTitle("<<!---->title>Not a tag"), std::nullopt);
    EXPECT_EQ(sg::net::TitleSource("a<!-- one --><!-- two -->b<title>T</title>"), "a b<title>T</title>");
}

} // namespace
