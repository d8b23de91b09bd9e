#pragma once
// The two numbered file channels (1 and 2) and the text-file conventions:
// bytes are characters; a line ends at CR or CR LF, a lone LF stays in the text.
// Every failing step throws StepError with a message that names the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sg {

class FileChannels {
public:
    static constexpr std::size_t kDefaultBufferSize = std::size_t(1) << 20;  // 1 MiB per read(2) or write(2)

    // Each channel reads and writes through a buffer of `bufferSize` bytes (at
    // least 1): the texts read and the files written are the same for every
    // size, only the number of reads and writes differs.
    explicit FileChannels(std::size_t bufferSize = kDefaultBufferSize);
    ~FileChannels();
    FileChannels(const FileChannels&) = delete;
    FileChannels& operator=(const FileChannels&) = delete;

    // Opening a channel that is still open fails; reading needs an existing file.
    // Writing goes to a new temporary file beside the name, which Close renames
    // over the name: the name then holds exactly what was written (a link
    // standing there is replaced, never followed), and until then it keeps what
    // it had. A device or pipe at the name is written in place.
    void OpenForReading(int channel, const std::string& path);
    void OpenForWriting(int channel, const std::string& path);
    // Closing a channel that is not open does nothing. Closing a written file
    // puts it in place, or reports a write failure (disk full) as StepError and
    // leaves the name as it was; the channel is free anyway.
    void Close(int channel);
    // Closes a channel; a file being written is dropped instead of put in place.
    void Discard(int channel) noexcept;
    void CloseAll() noexcept;  // closes both (files written are put in place), ignoring failures
    bool IsOpen(int channel) const;
    const std::string& PathOf(int channel) const;

    // True when no character is left to read.
    bool AtEnd(int channel);
    // Line reading: the next line without its CR / CR LF; fails at the end.
    std::string ReadLine(int channel);
    // Line reading in bulk: the next whole lines as they stand in the file,
    // each but the last followed by its CR or CR LF (the last may have its end
    // or not). Never empty; fails at the end like line reading. A line longer
    // than the read buffer comes alone. The view holds until the next call on
    // the channel.
    std::string_view ReadLines(int channel);
    // The next bytes exactly as they stand in the file, as many as are at hand;
    // empty at the end of the file. The view holds until the next call on the channel.
    std::string_view ReadBytes(int channel);
    // The rest of the file exactly as it stands; empty at the end of the file.
    std::string ReadAll(int channel);
    // Number reading: blanks skipped, ends at blank, comma or line end, 16-bit.
    std::int16_t ReadNumber(int channel);

    // Line writing: text then CR LF (line breaks inside the text stay as they are).
    void WriteLine(int channel, std::string_view text);
    // Quoted writing: a double quote, the text, a double quote, CR LF.
    void WriteQuoted(int channel, std::string_view text);
    // Number writing: " 12 " / "-3 " then CR LF.
    void WriteNumber(int channel, std::int16_t number);
    // Binary writing: the bytes exactly.
    void WriteBytes(int channel, std::string_view bytes);

private:
    struct Channel;
    Channel& At(int channel);
    const Channel& At(int channel) const;
    std::size_t bufferSize_;
    std::unique_ptr<Channel> channels_[2];
};

} // namespace sg
