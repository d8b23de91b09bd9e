#pragma once
// The switches of the demo gateway: answers and faults armed for the next
// requests of a kind, the reset page's title, and outages of the listener.
// Shared by the request handlers (any thread) and the listener supervisor.
#include <chrono>
#include <cstddef>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace demo {

// What a request is, for the switches.
enum class RequestKind { Page, Image };           // a browse-product page or a browse image
enum class Client { Browser, Fetcher, Any };      // the embedded browser (a Mozilla agent) or the fetcher

// What an armed switch does to the request it applies to.
enum class Effect {
    Completed,       // the "Browse Completed" page instead of the browse product
    Reset,           // half the body, then the connection is dropped
    Stall,           // headers and nothing else for `seconds`, then the connection is dropped
    Status500,       // 500 with an HTML body
    Status404,       // 404 with an HTML body
    Huge,            // a 50 MB page (the image line at its end)
    Truncated,       // the image's first half as a complete answer
    NotJpeg,         // an HTML body with status 200 where the image should be
    RedirectHost,    // 302 to the same path on another host
    RedirectScheme,  // 302 to a file: address
    TrailingBytes,   // the whole answer followed by kTrailingBytes (after an image's end-of-image marker)
    Comments,        // the browse page with kCommentBytes of empty comments before its title
};

// How much of empty comments ("<!---->") the "comments" switch puts in front
// of a browse page's title.
inline constexpr std::size_t kCommentBytes = 700u * 1024u;

// The size of a "huge" answer: a page padded before its image line, or an
// image followed by zeros.
inline constexpr std::size_t kHugeAnswerBytes = 50u * 1024u * 1024u;

// What the "trailing-bytes" switch appends: a line end and some padding.
inline const std::string kTrailingBytes = std::string("\r\n") + std::string(30, '\0');

struct Fault {
    RequestKind kind = RequestKind::Page;
    Client client = Client::Fetcher;
    Effect effect = Effect::Completed;
    int count = 1;     // requests still to be hit
    int seconds = 0;   // Stall only
};

// "completed", "reset", "stall", "500", "404", "huge", "truncated", "not-jpeg",
// "redirect-host", "redirect-scheme", "trailing-bytes", "comments".
std::optional<Effect> EffectByName(const std::string& name);
const char* EffectName(Effect effect);

class Switchboard {
public:
    // Arms a fault after those already armed; each request takes the first
    // armed fault that matches it.
    void Arm(const Fault& fault);
    std::optional<Fault> Take(RequestKind kind, Client client);
    void Clear();

    void SetShortResetTitle(bool on);
    bool ShortResetTitle() const;

    // An outage: the listener closes for `seconds`, now or once the next reset
    // page goes out. It stops taking connections at once, through the closer
    // (the answer under way still goes out), so the very next request is
    // refused; the supervisor carries out the rest of the outage.
    void RequestOutage(int seconds);
    void RequestOutageAfterReset(int seconds);
    // Call right before the reset page's body is sent.
    void ResetPageGoingOut();
    // Makes the listener stop taking connections; set by the listener
    // supervisor, called on a request handler's thread, returns at once.
    void SetListenerCloser(std::function<void()> closer);
    // Waits up to `wait` for an outage that is due; gives its length.
    std::optional<int> AwaitOutage(std::chrono::milliseconds wait);
    bool Outage() const;                  // true while the listener is closed
    void SetOutage(bool on);

    std::string Describe() const;         // the armed switches, one per line

private:
    void BeginOutage(int seconds);

    mutable std::mutex mutex_;
    std::condition_variable due_;
    std::deque<Fault> faults_;
    bool shortTitle_ = false;
    std::optional<int> outageDue_;
    std::optional<int> outageAfterReset_;
    bool outage_ = false;
    std::function<void()> closer_;
};

} // namespace demo
