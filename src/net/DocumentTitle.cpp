#include "net/DocumentTitle.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace sg::net {
namespace {

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where `part` (lower case) first stands in `text` at or after `from`, in any case.
std::size_t FindNoCase(std::string_view text, std::string_view part, std::size_t from) {
    for (std::size_t i = from; i + part.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < part.size() && Lower(text[i + k]) == part[k]) ++k;
        if (k == part.size()) return i;
    }
    return std::string_view::npos;
}

// The ">" that ends a tag whose attributes begin at `from`, read as the HTML
// tokenizer reads them (a quote opens a value only after "="); npos when the
// tag never ends.
std::size_t TagEnd(std::string_view html, std::size_t from) {
    enum class State { BeforeName, Name, AfterName, BeforeValue, Unquoted } state = State::BeforeName;
    for (std::size_t i = from; i < html.size(); ++i) {
        const char c = html[i];
        switch (state) {
        case State::BeforeName:
            if (c == '>') return i;
            if (!IsHtmlSpace(c) && c != '/') state = State::Name;  // "=" too begins a name here
            break;
        case State::Name:
            if (c == '>') return i;
            if (c == '=') state = State::BeforeValue;
            else if (IsHtmlSpace(c)) state = State::AfterName;
            else if (c == '/') state = State::BeforeName;
            break;
        case State::AfterName:
            if (c == '>') return i;
            if (c == '=') state = State::BeforeValue;
            else if (c == '/') state = State::BeforeName;
            else if (!IsHtmlSpace(c)) state = State::Name;
            break;
        case State::BeforeValue:
            if (c == '>') return i;
            if (c == '"' || c == '\'') {
                const std::size_t close = html.find(c, i + 1);
                if (close == std::string_view::npos) return std::string_view::npos;
                i = close;
                state = State::BeforeName;
            } else if (!IsHtmlSpace(c)) {
                state = State::Unquoted;
            }
            break;
        case State::Unquoted:
            if (c == '>') return i;
            if (IsHtmlSpace(c)) state = State::BeforeName;
            break;
        }
    }
    return std::string_view::npos;
}

// Elements that keep the parser in the document's head and cannot nest there.
bool StaysInHead(std::string_view name) {
    for (const std::string_view head : {"html", "head", "title", "meta", "link", "base", "script", "style"}) {
        if (name == head) return true;
    }
    return false;
}

// Where the comment that opens at `at` ("<!--") ends: one past its "-->" or
// "--!>"; "<!-->" and "<!--->" end themselves. npos when it never ends. One
// scan from its start, so a page of many comments is read in linear time.
std::size_t CommentEnd(std::string_view html, std::size_t at) {
    for (std::size_t i = at + 2; i + 2 < html.size(); ++i) {
        if (html[i] != '-' || html[i + 1] != '-') continue;
        if (html[i + 2] == '>') return i + 3;
        if (i >= at + 4 && i + 3 < html.size() && html[i + 2] == '!' && html[i + 3] == '>') return i + 4;
    }
    return std::string_view::npos;
}

// What the HTML parser is given: the part of `html` that can hold the head's
// title, up to the end of the first title element, and never past a tag that
// ends the head (<body>, or any element of the body) or an unclosed comment;
// its comments (and the other markup that only makes a comment node) stand
// there as one space per run of them. gumbo needs memory roughly quadratic in
// the depth of unclosed tags; given only this, a page nested forty thousand
// tags deep costs it nothing, and a head of a hundred thousand comments no
// more than a space.
class HeadPart {
public:
    explicit HeadPart(std::string_view html) : html_(html) { Scan(); }
    std::string Take() { return std::move(out_); }

private:
    // Everything before `end` that is not dropped yet goes out.
    void KeepUpTo(std::size_t end) {
        out_.append(html_.substr(kept_, end - kept_));
        kept_ = end;
    }
    // The markup from `from` to `to` gives no node the title depends on.
    void Drop(std::size_t from, std::size_t to) {
        KeepUpTo(from);
        if (gapAt_ != out_.size()) {
            out_ += ' ';
            gapAt_ = out_.size();
        }
        kept_ = to;
    }

    void Scan() {
        const std::string_view html = html_;
        std::size_t at = 0;
        while ((at = html.find('<', at)) != std::string_view::npos) {
            const std::size_t tag = at;
            if (html.substr(at, 4) == "<!--") {
                const std::size_t end = CommentEnd(html, at);
                if (end == std::string_view::npos) return KeepUpTo(tag);
                Drop(tag, end);
                at = end;
                continue;
            }
            if (at + 1 < html.size() && (html[at + 1] == '!' || html[at + 1] == '?')) {
                const std::size_t end = html.find('>', at);
                if (end == std::string_view::npos) return KeepUpTo(tag);
                Drop(tag, end + 1);
                at = end + 1;
                continue;
            }
            const bool closing = at + 1 < html.size() && html[at + 1] == '/';
            std::size_t name = at + (closing ? 2 : 1);
            if (closing && (name >= html.size() || !IsLetter(html[name]))) {
                // "</>" is dropped; "</" and anything else is a comment up to the next ">".
                const std::size_t end = html.find('>', name);
                if (end == std::string_view::npos) return KeepUpTo(tag);
                Drop(tag, end + 1);
                at = end + 1;
                continue;
            }
            if (name >= html.size() || !IsLetter(html[name])) {
                at = name;  // a "<" that opens no tag is text
                continue;
            }
            std::string lower;
            for (; name < html.size() && !IsHtmlSpace(html[name]) && html[name] != '/' && html[name] != '>'; ++name) {
                lower += Lower(html[name]);
                if (lower.size() > 8) break;  // longer than every name of the head
            }
            if (!StaysInHead(lower)) return KeepUpTo(tag);
            if ((lower == "title" || lower == "script" || lower == "style") && !closing) {
                // Their text is no markup: on to the end tag, and past a title's, no further.
                const std::size_t open = TagEnd(html, name);
                if (open == std::string_view::npos) return KeepUpTo(tag);
                const std::size_t end = FindNoCase(html, "</" + lower, open);
                if (end == std::string_view::npos) return KeepUpTo(html.size());
                if (lower == "title") {
                    const std::size_t close = html.find('>', end);
                    return KeepUpTo(close == std::string_view::npos ? html.size() : close + 1);
                }
                at = end + 2;
                continue;
            }
            // On past the tag's attributes; a "<" inside a quoted value is no tag.
            const std::size_t end = TagEnd(html, name);
            if (end == std::string_view::npos) return KeepUpTo(tag);
            at = end + 1;
        }
        KeepUpTo(html.size());
    }

    std::string_view html_;
    std::string out_;
    std::size_t kept_ = 0;                           // html_ before this is out or dropped
    std::size_t gapAt_ = std::string::npos;          // out_'s size right after its last space for a drop
};

struct OutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

// The first title element in document order.
const GumboNode* FirstTitle(const GumboNode* root) {
    std::vector<const GumboNode*> pending{root};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) continue;
        if (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_TITLE &&
            node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML)
            return node;
        const GumboVector& children =
            node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
        for (unsigned int i = children.length; i > 0; --i) {
            pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
        }
    }
    return nullptr;
}


// Text contents with the white space stripped and collapsed.
std::string Collapsed(const GumboNode* title) {
    std::string text;
    const GumboVector& children = title->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE ||
            child->type == GUMBO_NODE_CDATA) {
            text += child->v.text.text;
        }
    }
    std::string result;
    bool space = false;
    for (char c : text) {
        if (IsHtmlSpace(c)) {
            space = !result.empty();
            continue;
        }
        if (space) result += ' ';
        space = false;
        result += c;
    }
    return result;
}

} // namespace

std::string TitleSource(std::string_view html) { return HeadPart(html).Take(); }

std::optional<std::string> DocumentTitle(std::string_view document) {
    const std::string html = TitleSource(document);
    const std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
    if (!output) return std::nullopt;
    const GumboNode* title = FirstTitle(output->document);
    if (title == nullptr) return std::nullopt;
    std::string text = Collapsed(title);
    if (text.empty()) return std::nullopt;
    return text;
}

} // namespace sg::net
