#pragma once
// Closes channel 1 (or 2) on every way out of a query handler, but only when
// the handler itself opened it.
#include "state/FileChannels.h"

namespace sg {

class ChannelHold {
public:
    ChannelHold(FileChannels& files, int channel) : files_(files), channel_(channel) {}
    ~ChannelHold() {
        if (!held_) return;
        try {
            files_.Close(channel_);
        } catch (...) {
            // Already leaving on a failure: that one is what counts.
        }
    }
    ChannelHold(const ChannelHold&) = delete;
    ChannelHold& operator=(const ChannelHold&) = delete;

    void OpenForReading(const std::string& path) {
        files_.OpenForReading(channel_, path);
        held_ = true;
    }
    void OpenForWriting(const std::string& path) {
        files_.OpenForWriting(channel_, path);
        held_ = true;
    }
    // Closes on the normal path, where a failure to finish the file must be seen.
    void Close() {
        held_ = false;
        files_.Close(channel_);
    }

private:
    FileChannels& files_;
    int channel_;
    bool held_ = false;
};

} // namespace sg
