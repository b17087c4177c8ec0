#include "framework/save/DesktopFileInterface.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <system_error>

namespace holdout {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
    throw std::system_error(error, std::generic_category(), what + " " + path);
}

// Closes on every way out, so a failed write does not leak its descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        // Negative means that the open failed or that Close has already run.
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&&) = delete;
    FileDescriptor& operator=(FileDescriptor&&) = delete;

    int Get() const { return _fd; }
    // Closing can report a deferred write error, so the write path closes explicitly and checks.
    int Close() {
        int result = ::close(_fd);
        // Cleared even when close reports an error, so the destructor never closes a number that
        // may by then belong to another file.
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            Fail("Writing", path, errno);
        }
        // With 10 bytes offered and 4 taken, the next turn offers the remaining 6.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

std::string FolderOf(const std::string& filePath) {
    std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    // A bare file name has no parent path, so its folder is the current directory.
    return folder.empty() ? std::string(".") : folder.string();
}

} // namespace

void DesktopFileInterface::WriteBytes(const std::string& filePath, std::span<const std::uint8_t> bytes) {
    std::string temporary = TemporaryPathFor(filePath);
    {
        FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (file.Get() < 0) {
            Fail("Creating", temporary, errno);
        }
        try {
            WriteAll(file.Get(), bytes, temporary);
            // Has to come before the rename, or the new name could reach the disk ahead of its
            // content.
            if (::fsync(file.Get()) != 0) {
                Fail("Flushing", temporary, errno);
            }
            if (file.Close() != 0) {
                Fail("Closing", temporary, errno);
            }
        } catch (...) {
            ::unlink(temporary.c_str());
            throw;
        }
    }
    if (::rename(temporary.c_str(), filePath.c_str()) != 0) {
        // Kept before the cleanup, because unlink may overwrite errno.
        int error = errno;
        ::unlink(temporary.c_str());
        Fail("Replacing", filePath, error);
    }
    // The rename itself lives in the folder: without this a power cut may bring back the old name.
    std::string folder = FolderOf(filePath);
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new content is already in place under filePath, so an exception from here on does not
    // mean the old file is still there.
    if (directory.Get() < 0) {
        Fail("Opening folder", folder, errno);
    }
    // Some file systems cannot flush a folder (EINVAL); the file is in place either way.
    if (::fsync(directory.Get()) != 0 && errno != EINVAL) {
        Fail("Flushing folder", folder, errno);
    }
}

std::vector<std::uint8_t> DesktopFileInterface::ReadBytes(const std::string& filePath) {
    FileDescriptor file(::open(filePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT) {
            return {};
        }
        Fail("Opening", filePath, errno);
    }
    std::vector<std::uint8_t> bytes;
    struct stat status {};
    if (::fstat(file.Get(), &status) == 0 && status.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    std::array<std::uint8_t, std::size_t{16} * 1024> chunk{};
    while (true) {
        ssize_t count = ::read(file.Get(), chunk.data(), chunk.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Reading", filePath, errno);
        }
        if (count == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
    }
}

} // namespace holdout
