#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "state/StepError.h"

namespace sg {

// What stands at a name that is neither a plain file nor a folder ("a pipe
// (FIFO)", "a character device", ...); empty for a plain file or a folder.
std::string SpecialFileKind(mode_t mode);

// A pipe, a device or a socket where a file should be: it holds no file's
// bytes, and reading or writing it could block. what() names the path and
// what it is.
class NotAPlainFile : public StepError {
public:
    using StepError::StepError;
};

// The size of the file at `path` in bytes. Throws StepError naming the file
// when its size cannot be read (it is missing, or not to be looked at), and
// NotAPlainFile when a pipe, a device or a socket stands there. Never opens it.
std::uintmax_t FileSize(const std::string& path);
// The same, but 0 when the size cannot be read: for a file known to be there
// that may have gone meanwhile.
std::uintmax_t FileSizeOrZero(const std::string& path);

} // namespace sg
