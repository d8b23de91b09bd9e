#pragma once
// The one way the programs write a file: the content goes to a new temporary
// file ".NAME.part" beside it (made anew with O_EXCL, never through a link; a
// leftover of a write that was cut short is removed first), which is then
// renamed over the name. A rename replaces a symbolic link standing at the
// name instead of following it, so no file outside the folder is ever written
// through a link planted in it; and a failure or a kill in the middle leaves
// the file as it was. A name that stands for a device (/dev/null, /dev/full)
// is written in place instead, opened with O_NOFOLLOW and without waiting;
// a pipe or a socket there (which would hold the writer until it is read),
// and a device where the content must reach the disk (sync), are refused at
// once with NotAPlainFile naming it. A name the user gave (followLinks) is
// written in place whatever it is.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace sg {

struct ReplaceOptions {
    // The options of a file the user named, synced (an export, a report copy).
    static ReplaceOptions NamedByUser() {
        ReplaceOptions options;
        options.sync = true;
        options.followLinks = true;
        return options;
    }
    static ReplaceOptions Synced() {
        ReplaceOptions options;
        options.sync = true;
        return options;
    }

    // Permission bits of the new file. Unset: those of the regular file it
    // replaces, or for a new file 0666 less the umask.
    std::optional<mode_t> mode;
    // fsync before the rename: the new content is on disk before it has the name.
    bool sync = false;
    // A file already at the name stays, and Commit() reports kAlreadyThere.
    bool keepExisting = false;
    // For a file the user named himself (an export, a report copy): a link at
    // the name is followed to the file it leads to, and that file is replaced
    // (beside itself). Working-folder files never follow links.
    bool followLinks = false;
};

enum class Placed { Written, AlreadyThere };

class FileReplacement {
public:
    // Opens the temporary file. Throws sg::StepError "Cannot open the file
    // "<path>" for writing: <why>" (a folder at the name, no such folder, no
    // room in the folder's permissions).
    explicit FileReplacement(std::string path, ReplaceOptions options = {});
    // An uncommitted temporary file is removed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const std::string& Path() const { return path_; }
    // The descriptor to write to, until Commit() or Discard().
    int Descriptor() const { return fd_; }
    // Writes all bytes; throws sg::StepError "Cannot write the file ..." (the
    // temporary file is then removed at once).
    void Write(std::string_view bytes);
    // Closes the file and puts it in place under its name. Throws
    // sg::StepError "Cannot write the file ..."; the name then keeps what it had.
    Placed Commit();
    // Closes and removes the temporary file; the name keeps what it had.
    void Discard() noexcept;

private:
    [[noreturn]] void Fail(int err);

    std::string path_;    // the name as given
    std::string target_;  // where it goes: the name, or where its link leads (followLinks)
    std::string temp_;    // the temporary file ".NAME.part"; empty when written in place
    ino_t madeInode_ = 0; // the temporary file as made, to tell it from another's
    dev_t madeDevice_ = 0;
    ReplaceOptions options_;
    int fd_ = -1;
};

// The whole content at once, through a FileReplacement.
Placed ReplaceFile(const std::string& path, std::string_view content, ReplaceOptions options = {});

} // namespace sg
