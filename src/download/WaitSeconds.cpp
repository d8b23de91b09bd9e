#include "download/WaitSeconds.h"

#include "state/EventLoop.h"

namespace sg {

void WaitSeconds(EventLoop& loop, std::int16_t seconds) {
    const std::int64_t start = loop.NowSeconds();
    for (;;) {
        if (loop.NowSeconds() - start >= seconds) return;
        loop.Pump();  // RunStopped passes through: nothing runs after the window went
    }
}

} // namespace sg
