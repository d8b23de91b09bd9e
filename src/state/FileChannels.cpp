#include "state/FileChannels.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "state/ReplaceFile.h"
#include "state/StepError.h"
#include "state/TextValues.h"

namespace sg {

namespace {

std::string ErrnoText(int err) { return std::strerror(err); }

// A channel's buffer: allocated on the channel's first open and kept for the
// later ones, never filled with zeros (only the bytes read or written count).
class ChannelBuffer {
public:
    void Provide(std::size_t size) {
        if (size_ == size) return;
        bytes_ = std::make_unique_for_overwrite<char[]>(size);
        size_ = size;
    }
    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    char& operator[](std::size_t i) { return bytes_[i]; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

} // namespace

struct FileChannels::Channel {
    enum class Mode { Closed, Reading, Writing };

    Mode mode = Mode::Closed;
    int fd = -1;
    std::string path;

    // Reading: bytes [pos, len) of buf are not yet consumed; eof once read(2) gave 0.
    ChannelBuffer buf;
    std::size_t pos = 0;
    std::size_t len = 0;
    bool eof = false;
    std::uint64_t fileSize = 0;    // at open, for regular files (0 otherwise)
    std::uint64_t bufferStart = 0; // file offset of buf[0]
    bool lfPending = false;        // the last line taken ended at a CR that was the buffer's last byte
    std::string longLine;          // a line longer than the buffer

    // Writing: the file under its temporary name until Close puts it in place.
    std::unique_ptr<FileReplacement> replacement;
    // A write failure already reported to the caller (not reported again on Close).
    bool failed = false;
    bool failureReported = false;
    int failureErrno = 0;

    // Reads into buf[len..) as much as the descriptor gives; false at the end of the file.
    bool ReadInto() {
        for (;;) {
            ssize_t n = ::read(fd, buf.data() + len, buf.size() - len);
            if (n > 0) {
                len += static_cast<std::size_t>(n);
                return true;
            }
            if (n == 0) {
                eof = true;
                return false;
            }
            if (errno == EINTR) continue;
            int err = errno;
            eof = true;
            throw StepError("Cannot read the file \"" + path + "\": " + ErrnoText(err));
        }
    }

    // Makes sure an unread byte is at hand, refilling the consumed buffer;
    // false at the end of the file. An LF that ends a line begun by a CR at the
    // end of the previous buffer is taken here.
    bool Fill() {
        for (;;) {
            if (pos < len) {
                if (lfPending) {
                    lfPending = false;
                    if (buf[pos] == '\n') {
                        ++pos;
                        continue;
                    }
                }
                return true;
            }
            if (eof) return false;
            bufferStart += len;
            pos = 0;
            len = 0;
            if (!ReadInto()) return false;
        }
    }

    // Moves the unread bytes to the front and reads more after them; false at
    // the end of the file or when the buffer is full of unread bytes.
    bool ReadMore() {
        if (pos > 0) {
            std::memmove(buf.data(), buf.data() + pos, len - pos);
            bufferStart += pos;
            len -= pos;
            pos = 0;
        }
        if (eof || len == buf.size()) return false;
        return ReadInto();
    }

    // A CR at pos - 1 has ended a line: an LF right after it belongs to it.
    void TakeLfAfterCr() {
        if (pos < len) {
            if (buf[pos] == '\n') ++pos;
        } else {
            lfPending = true;
        }
    }

    // Line reading: the next line (at least one byte is at hand). It lies in the
    // buffer, or in `longLine` (then `inLongLine` is set) when it is longer.
    std::string_view NextLine(bool& inLongLine) {
        inLongLine = false;
        std::size_t scanned = 0;  // unread bytes known to hold no CR
        for (;;) {
            const char* start = buf.data() + pos;
            const std::size_t n = len - pos;
            if (const void* cr = std::memchr(start + scanned, '\r', n - scanned)) {
                const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
                pos += k + 1;
                TakeLfAfterCr();
                return {start, k};
            }
            scanned = n;
            if (!ReadMore()) break;
        }
        if (eof) {  // the last line, without an end
            std::string_view rest(buf.data() + pos, len - pos);
            pos = len;
            return rest;
        }
        // Longer than the buffer: gathered on its own, with room for the rest of
        // the file at once (a listing with lone LFs is one line of the whole file).
        inLongLine = true;
        longLine.clear();
        const std::uint64_t here = bufferStart + pos;
        if (fileSize > here && fileSize - here < longLine.max_size()) {
            longLine.reserve(static_cast<std::size_t>(fileSize - here));
        }
        longLine.append(buf.data() + pos, len - pos);
        pos = len;
        while (Fill()) {
            const char* start = buf.data() + pos;
            const std::size_t n = len - pos;
            if (const void* cr = std::memchr(start, '\r', n)) {
                const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
                longLine.append(start, k);
                pos += k + 1;
                TakeLfAfterCr();
                break;
            }
            longLine.append(start, n);
            pos = len;
        }
        return longLine;
    }

    // Writes `size` bytes to the descriptor; false (with failureErrno) on failure.
    bool WriteRaw(const char* data, std::size_t size) {
        while (size > 0) {
            ssize_t n = ::write(fd, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                failureErrno = errno;
                return false;
            }
            if (n == 0) {
                failureErrno = EIO;
                return false;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    bool FlushBuffer() {
        if (len == 0) return true;
        bool ok = WriteRaw(buf.data(), len);
        len = 0;
        return ok;
    }

    void Fail() {
        failed = true;
        failureReported = true;
        throw StepError("Cannot write the file \"" + path + "\": " + ErrnoText(failureErrno));
    }

    void Append(const char* data, std::size_t size) {
        if (failed) {
            // Nothing more is written once a write failed; report it again.
            failureReported = true;
            throw StepError("Cannot write the file \"" + path + "\": " + ErrnoText(failureErrno));
        }
        // A small piece joins the buffer; a large one (half the buffer or more)
        // goes out at once, after what is buffered.
        const bool large = size >= buf.size() / 2;
        if (!large && len + size <= buf.size()) {
            std::memcpy(buf.data() + len, data, size);
            len += size;
            return;
        }
        if (!FlushBuffer()) Fail();
        if (large) {
            if (!WriteRaw(data, size)) Fail();
            return;
        }
        std::memcpy(buf.data(), data, size);
        len = size;
    }

    void Reset() {
        mode = Mode::Closed;
        fd = -1;
        pos = len = 0;
        fileSize = bufferStart = 0;
        eof = false;
        lfPending = false;
        std::string().swap(longLine);
        failed = failureReported = false;
        failureErrno = 0;
        replacement.reset();  // a file not put in place is removed
    }
};

FileChannels::FileChannels(std::size_t bufferSize) : bufferSize_(bufferSize > 0 ? bufferSize : 1) {
    channels_[0] = std::make_unique<Channel>();
    channels_[1] = std::make_unique<Channel>();
}

FileChannels::~FileChannels() { CloseAll(); }

FileChannels::Channel& FileChannels::At(int channel) {
    if (channel != 1 && channel != 2) {
        throw StepError("Bad file channel number " + std::to_string(channel) + " (only 1 and 2 exist)");
    }
    return *channels_[channel - 1];
}

const FileChannels::Channel& FileChannels::At(int channel) const {
    if (channel != 1 && channel != 2) {
        throw StepError("Bad file channel number " + std::to_string(channel) + " (only 1 and 2 exist)");
    }
    return *channels_[channel - 1];
}

void FileChannels::OpenForReading(int channel, const std::string& path) {
    Channel& ch = At(channel);
    if (ch.mode != Channel::Mode::Closed) {
        throw StepError("Cannot open \"" + path + "\": file channel " + std::to_string(channel) +
                        " is still open on \"" + ch.path + "\"");
    }
    // O_NONBLOCK so that a FIFO does not block the open; cleared again below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        throw StepError("Cannot open the file \"" + path + "\" for reading: " + ErrnoText(err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        bool dir = S_ISDIR(st.st_mode);
        int err = errno;
        ::close(fd);
        throw StepError("Cannot open \"" + path + "\" for reading: " +
                        (dir ? std::string("it is a folder") : ErrnoText(err)));
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    ch.Reset();
    ch.mode = Channel::Mode::Reading;
    ch.fd = fd;
    ch.path = path;
    ch.fileSize = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    ch.buf.Provide(bufferSize_);
}

void FileChannels::OpenForWriting(int channel, const std::string& path) {
    Channel& ch = At(channel);
    if (ch.mode != Channel::Mode::Closed) {
        throw StepError("Cannot open \"" + path + "\": file channel " + std::to_string(channel) +
                        " is still open on \"" + ch.path + "\"");
    }
    // Written under a temporary name and renamed over the name at Close: a
    // link at the name is replaced, never followed.
    auto replacement = std::make_unique<FileReplacement>(path);
    ch.Reset();
    ch.mode = Channel::Mode::Writing;
    ch.fd = replacement->Descriptor();
    ch.replacement = std::move(replacement);
    ch.path = path;
    ch.buf.Provide(bufferSize_);
}

void FileChannels::Close(int channel) {
    Channel& ch = At(channel);
    if (ch.mode == Channel::Mode::Closed) return;
    if (ch.mode == Channel::Mode::Reading) {
        ::close(ch.fd);
        ch.Reset();
        return;
    }
    // A failure already reported by a write is not reported again.
    const bool reported = ch.failed && ch.failureReported;
    const bool flushed = !ch.failed && ch.FlushBuffer();
    const int err = ch.failureErrno;
    const std::string path = ch.path;
    std::unique_ptr<FileReplacement> replacement = std::move(ch.replacement);
    ch.Reset();
    if (!flushed) {
        // Nothing of a failed write takes the name: it keeps what it had.
        replacement->Discard();
        if (reported) return;
        throw StepError("Cannot write the file \"" + path + "\": " + ErrnoText(err));
    }
    replacement->Commit();
}

void FileChannels::Discard(int channel) noexcept {
    if (channel != 1 && channel != 2) return;
    Channel& ch = *channels_[channel - 1];
    if (ch.mode == Channel::Mode::Reading) ::close(ch.fd);
    ch.Reset();
}

void FileChannels::CloseAll() noexcept {
    for (int c = 1; c <= 2; ++c) {
        try {
            Close(c);
        } catch (...) {
        }
    }
}

bool FileChannels::IsOpen(int channel) const {
    if (channel != 1 && channel != 2) return false;
    return channels_[channel - 1]->mode != Channel::Mode::Closed;
}

const std::string& FileChannels::PathOf(int channel) const {
    static const std::string kNone;
    if (channel != 1 && channel != 2) return kNone;
    const Channel& ch = *channels_[channel - 1];
    return ch.mode == Channel::Mode::Closed ? kNone : ch.path;
}

namespace {

[[noreturn]] void NotOpenFor(int channel, const char* what) {
    throw StepError("File channel " + std::to_string(channel) + " is not open for " + what);
}

} // namespace

bool FileChannels::AtEnd(int channel) {
    Channel& ch = At(channel);
    if (ch.mode != Channel::Mode::Reading) NotOpenFor(channel, "reading");
    return !ch.Fill();
}

std::string FileChannels::ReadLine(int channel) {
    Channel& ch = At(channel);
    if (ch.mode != Channel::Mode::Reading) NotOpenFor(channel, "reading");
    if (!ch.Fill()) {
        throw StepError("Read past the end of the file \"" + ch.path + "\"");
    }
    bool inLongLine = false;
    const std::string_view line = ch.NextLine(inLongLine);
    if (!inLongLine) return std::string(line);
    std::string taken = std::move(ch.longLine);
    ch.longLine = std::string();
    // Room reserved for the rest of the file but not needed is given back.
    if (taken.capacity() > 2 * taken.size() + bufferSize_) taken.shrink_to_fit();
    return taken;
}

std::string_view FileChannels::ReadLines(int channel) {
    Channel& ch = At(channel);
    if (ch.mode != Channel::Mode::Reading) NotOpenFor(channel, "reading");
    if (!ch.Fill()) {
        throw StepError("Read past the end of the file \"" + ch.path + "\"");
    }
    const char* start = ch.buf.data() + ch.pos;
    const std::size_t n = ch.len - ch.pos;
    if (const void* cr = ::memrchr(start, '\r', n)) {
        const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(cr) - start) + 1;
        ch.pos += k;
        const std::size_t before = ch.pos;
        ch.TakeLfAfterCr();
        return {start, k + (ch.pos - before)};
    }
    // No line end at hand: one line, taken as line reading takes it.
    bool inLongLine = false;
    return ch.NextLine(inLongLine);
}

std::string_view FileChannels::ReadBytes(int channel) {
    Channel& ch = At(channel);
    if (ch.mode != Channel::Mode::Reading) NotOpenFor(channel, "reading");
    if (!ch.Fill()) return {};
    std::string_view bytes(ch.buf.data() + ch.pos, ch.len - ch.pos);
    ch.pos = ch.len;
    return bytes;
}

std::string FileChannels::ReadAll(int channel) {
    std::string text;
    for (std::string_view bytes = ReadBytes(channel); !bytes.empty(); bytes = ReadBytes(channel)) text.append(bytes);
    return text;
}

std::int16_t FileChannels::ReadNumber(int channel) {
    Channel& ch = At(channel);
    if (ch.mode != Channel::Mode::Reading) NotOpenFor(channel, "reading");
    if (!ch.Fill()) {
        throw StepError("Read past the end of the file \"" + ch.path + "\"");
    }
    // Leading blanks.
    while (ch.Fill() && (ch.buf[ch.pos] == ' ' || ch.buf[ch.pos] == '\t')) ++ch.pos;
    // The field: up to a blank, a comma or the end of the line.
    std::string field;
    while (ch.Fill()) {
        char c = ch.buf[ch.pos];
        if (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n') break;
        field.push_back(c);
        ++ch.pos;
    }
    // Trailing blanks, then the delimiter: a comma, or the line end (CR, CR LF or LF).
    while (ch.Fill() && (ch.buf[ch.pos] == ' ' || ch.buf[ch.pos] == '\t')) ++ch.pos;
    if (ch.Fill()) {
        char c = ch.buf[ch.pos];
        if (c == ',') {
            ++ch.pos;
        } else if (c == '\r') {
            ++ch.pos;
            if (ch.Fill() && ch.buf[ch.pos] == '\n') ++ch.pos;
        } else if (c == '\n') {
            ++ch.pos;
        }
    }
    try {
        return ToInt16(NumericValue(field));
    } catch (const StepError& e) {
        throw StepError(std::string(e.what()) + " (number read from \"" + ch.path + "\")");
    }
}

void FileChannels::WriteLine(int channel, std::string_view text) {
    Channel& ch = At(channel);
    if (ch.mode != Channel::Mode::Writing) NotOpenFor(channel, "writing");
    ch.Append(text.data(), text.size());
    ch.Append("\r\n", 2);
}

void FileChannels::WriteQuoted(int channel, std::string_view text) {
    Channel& ch = At(channel);
    if (ch.mode != Channel::Mode::Writing) NotOpenFor(channel, "writing");
    ch.Append("\"", 1);
    ch.Append(text.data(), text.size());
    ch.Append("\"\r\n", 3);
}

void FileChannels::WriteNumber(int channel, std::int16_t number) {
    Channel& ch = At(channel);
    if (ch.mode != Channel::Mode::Writing) NotOpenFor(channel, "writing");
    std::string s;
    if (number >= 0) s.push_back(' ');
    s += NumberText(number);
    s += " \r\n";
    ch.Append(s.data(), s.size());
}

void FileChannels::WriteBytes(int channel, std::string_view bytes) {
    Channel& ch = At(channel);
    if (ch.mode != Channel::Mode::Writing) NotOpenFor(channel, "writing");
    ch.Append(bytes.data(), bytes.size());
}

} // namespace sg
