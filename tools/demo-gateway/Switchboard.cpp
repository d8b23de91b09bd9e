/*
 * Keeps the gateway's switches behind one mutex, so that handlers on many threads and the
 * listener's supervisor see them whole. Faults wait in a queue from Arm until Take hands them out.
 * An outage passes from a request, at once or through ResetPageGoingOut, to BeginOutage, which
 * calls the closer and wakes the thread in AwaitOutage.
 */
#include "Switchboard.h"

#include <sstream>

namespace demo {

namespace {

struct EffectEntry {
    Effect effect;
    const char* name;
};

// Serves both directions of the name lookup; an effect left out here cannot be found by name and
// is described as "?".
const EffectEntry kEffects[] = {
    {Effect::Completed, "completed"}, {Effect::Reset, "reset"},
    {Effect::Stall, "stall"},         {Effect::Status500, "500"},
    {Effect::Status404, "404"},       {Effect::Huge, "huge"},
    {Effect::Truncated, "truncated"}, {Effect::NotJpeg, "not-jpeg"},
    {Effect::RedirectHost, "redirect-host"}, {Effect::RedirectScheme, "redirect-scheme"},
    {Effect::TrailingBytes, "trailing-bytes"}, {Effect::Comments, "comments"},
};

bool Matches(const Fault& f, RequestKind kind, Client client) {
    return f.kind == kind && (f.client == Client::Any || f.client == client);
}

} // namespace

std::optional<Effect> EffectByName(const std::string& name) {
    for (const auto& e : kEffects) {
        if (name == e.name) return e.effect;
    }
    return std::nullopt;
}

const char* EffectName(Effect effect) {
    for (const auto& e : kEffects) {
        if (effect == e.effect) return e.name;
    }
    return "?";
}

void Switchboard::Arm(const Fault& fault) {
    // Take lowers the count only after choosing a fault, so one armed with 0 would still hit a
    // request.
    if (fault.count <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.push_back(fault);
}

std::optional<Fault> Switchboard::Take(RequestKind kind, Client client) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (!Matches(*it, kind, client)) continue;
        // Copied before the erase, which invalidates `it`. The copy stands for a single hit, so a
        // fault armed with count 3 is handed out three times with count 1.
        Fault taken = *it;
        taken.count = 1;
        if (--it->count <= 0) faults_.erase(it);
        return taken;
    }
    return std::nullopt;
}

// An outage already due or under way goes on, and the closer stays set.
void Switchboard::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
    shortTitle_ = false;
    outageAfterReset_.reset();
}

void Switchboard::SetShortResetTitle(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    shortTitle_ = on;
}

bool Switchboard::ShortResetTitle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shortTitle_;
}

void Switchboard::SetListenerCloser(std::function<void()> closer) {
    std::lock_guard<std::mutex> lock(mutex_);
    closer_ = std::move(closer);
}

void Switchboard::BeginOutage(int seconds) {
    std::function<void()> closer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The closer is copied and called outside the lock, so it may call back into the
        // switchboard without deadlock.
        closer = closer_;
    }
    if (closer) closer();
    {
        // Set only after the closer has run, so the supervisor does not wake before new
        // connections are being refused. A second outage due before the first is collected
        // replaces its length.
        std::lock_guard<std::mutex> lock(mutex_);
        outageDue_ = seconds;
    }
    due_.notify_all();
}

void Switchboard::RequestOutage(int seconds) { BeginOutage(seconds); }

void Switchboard::RequestOutageAfterReset(int seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    outageAfterReset_ = seconds;
}

void Switchboard::ResetPageGoingOut() {
    std::optional<int> seconds;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Read and reset under one lock, so of several reset pages only one starts the outage. The
        // lock must be gone before BeginOutage, which takes the same mutex.
        seconds = outageAfterReset_;
        outageAfterReset_.reset();
    }
    if (seconds) BeginOutage(*seconds);
}

std::optional<int> Switchboard::AwaitOutage(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition also catches an outage that fell due before the wait began, and ignores
    // spurious wake-ups. Resetting it below hands each outage out once; a timeout gives nullopt.
    due_.wait_for(lock, wait, [this] { return outageDue_.has_value(); });
    std::optional<int> due = outageDue_;
    outageDue_.reset();
    return due;
}

bool Switchboard::Outage() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return outage_;
}

void Switchboard::SetOutage(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    outage_ = on;
}

std::string Switchboard::Describe() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::ostringstream out;
    out << "short-title " << (shortTitle_ ? 1 : 0) << "\n";
    out << "outage " << (outage_ ? 1 : 0) << "\n";
    if (outageAfterReset_) out << "outage-after-reset " << *outageAfterReset_ << "\n";
    // Listed in the order Take tries them, for instance "fault image fetcher stall count 2 seconds
    // 30".
    for (const Fault& f : faults_) {
        out << "fault " << (f.kind == RequestKind::Page ? "page" : "image") << " "
            << (f.client == Client::Browser ? "browser" : f.client == Client::Fetcher ? "fetcher" : "any") << " "
            << EffectName(f.effect) << " count " << f.count;
        if (f.effect == Effect::Stall) out << " seconds " << f.seconds;
        out << "\n";
    }
    return out.str();
}

} // namespace demo
