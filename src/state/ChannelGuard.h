#pragma once
// Closes the channels an operation opened when the operation stops early, so a
// failed step does not leave a channel busy for the next operation; a file it
// was writing is dropped, so its name keeps what it had. On the normal path the
// operation closes them itself (and sees write failures).
#include <string>

#include "state/FileChannels.h"

namespace sg {

class ChannelGuard {
public:
    explicit ChannelGuard(FileChannels& files) : files_(files) {}
    ~ChannelGuard() {
        for (int channel = 1; channel <= 2; ++channel) {
            // Already failing: the first failure is the one reported.
            if (held_[channel - 1]) files_.Discard(channel);
        }
    }
    ChannelGuard(const ChannelGuard&) = delete;
    ChannelGuard& operator=(const ChannelGuard&) = delete;

    void OpenForReading(int channel, const std::string& path) {
        files_.OpenForReading(channel, path);
        held_[channel - 1] = true;
    }
    void OpenForWriting(int channel, const std::string& path) {
        files_.OpenForWriting(channel, path);
        held_[channel - 1] = true;
    }
    void Close(int channel) {
        held_[channel - 1] = false;
        files_.Close(channel);
    }

private:
    FileChannels& files_;
    bool held_[2] = {false, false};
};

} // namespace sg
