#pragma once
// One run per working folder. A batch and --list hold an advisory lock
// (flock(2)) on the small file ".scenegrab.lock" in the working folder for as
// long as they write its working files; the file holds the holder's process
// id. The lock belongs to the open file description, so it goes with the
// process however that ends (kill -9 included), and a second lock of the same
// folder is refused even within one process. What only reads the folder (the
// Scenes window, the exports) takes no lock.
#include <sys/types.h>

#include <string>

#include "state/StepError.h"

namespace sg {

inline constexpr const char* kRunLockFileName = ".scenegrab.lock";

// The folder is locked by another run; what() says so and names its process.
class FolderInUse : public StepError {
public:
    FolderInUse(const std::string& folder, long holder);
    long Holder() const { return holder_; }  // 0 when it could not be read

private:
    long holder_;
};

class FolderLock {
public:
    enum class Wait { No, UntilFree };

    // Takes the lock file `name` in `folder` (a path with or without its
    // closing '/'). With Wait::No a lock held elsewhere throws FolderInUse at
    // once; with Wait::UntilFree it waits for it. A lock file that cannot be
    // made (a read-only folder, a full disk) leaves the lock not Held(): what
    // the caller then writes there fails on its own. A lock file that is a
    // link, no plain file (a folder, a FIFO) or a file of more than one name
    // (a hard link) throws StepError naming it: no run could lock the folder.
    explicit FolderLock(const std::string& folder, const std::string& name = kRunLockFileName,
                        Wait wait = Wait::No);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    // The lock file's content becomes `text`, when it is still the locked file.
    void WriteContent(const std::string& text) const;

    std::string path_;
    int fd_ = -1;  // open for reading only: the lock is held on it
    dev_t device_ = 0;  // the locked file
    ino_t inode_ = 0;
};

} // namespace sg
