// Preloaded into a program under test (LD_PRELOAD): every sleep the program
// asks for (nanosleep, clock_nanosleep) is appended to the file named by
// SG_SLEEP_LOG, one line of requested microseconds each, and then taken as
// asked. It shows which pauses a run takes without timing the run.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Record(const struct timespec* request) {
    const char* path = std::getenv("SG_SLEEP_LOG");
    if (path == nullptr || request == nullptr) return;
    const long long micros = static_cast<long long>(request->tv_sec) * 1000000 + request->tv_nsec / 1000;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%lld\n", micros);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (length > 0) (void)!::write(fd, line, static_cast<size_t>(length));
    ::close(fd);
}

// A request for an absolute time is recorded as the time left until it.
struct timespec Relative(clockid_t clock, const struct timespec* request) {
    struct timespec now {};
    clock_gettime(clock, &now);
    struct timespec left {};
    long long nanos = (static_cast<long long>(request->tv_sec) - now.tv_sec) * 1000000000LL +
                      (request->tv_nsec - now.tv_nsec);
    if (nanos < 0) nanos = 0;
    left.tv_sec = static_cast<time_t>(nanos / 1000000000LL);
    left.tv_nsec = static_cast<long>(nanos % 1000000000LL);
    return left;
}

} // namespace

extern "C" int nanosleep(const struct timespec* request, struct timespec* remaining) noexcept {
    using Real = int (*)(const struct timespec*, struct timespec*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "nanosleep"));
    Record(request);
    return real(request, remaining);
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request,
                               struct timespec* remaining) noexcept {
    using Real = int (*)(clockid_t, int, const struct timespec*, struct timespec*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "clock_nanosleep"));
    if (request != nullptr && (flags & TIMER_ABSTIME) != 0) {
        const struct timespec left = Relative(clock, request);
        Record(&left);
    } else {
        Record(request);
    }
    return real(clock, flags, request, remaining);
}
