/*
 * Gives a test a folder of its own and deletes it, with all it holds, when the object goes out of
 * scope. Two random numbers in the name keep test programs that run at the same time apart. The
 * other methods resolve names against that one path, so what write puts there is what read and
 * exists look at.
 */
#pragma once
// A fresh folder under the system's temporary folder (or under `parent`),
// removed with the object.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace sg::test {

class TempDir {
public:
    TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
    explicit TempDir(const std::filesystem::path& parent) {
        std::random_device rd;
        path_ = parent / ("scenegrab-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // A test may have taken rights away from the folder, and remove_all could then not empty
        // it, so the owner's rights are added back first. Passing ec keeps both calls from
        // throwing out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder while the first object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the program holds it: with its closing separator.
    std::string folder() const { return path_.string() + "/"; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out << bytes;
    }
    std::string read(const std::string& name) const { return ReadFile(path_ / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

    // The whole file; empty when it cannot be read.
    static std::string ReadFile(const std::filesystem::path& p) {
        std::string bytes;
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return bytes;
        char chunk[64 * 1024];
        // A result of 0 is the end of the file. A read interrupted by a signal is tried again;
        // another error ends the loop with the bytes gathered so far.
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return bytes;
    }

private:
    std::filesystem::path path_;
};

} // namespace sg::test
