#include "storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace lumo {

namespace {

std::string Quoted(const std::string& path) {
    return "«" + path + "»";
}

// The player reads Russian; the common reasons are said in Russian, the rare ones as the
// system puts them.
std::string SystemError(int error) {
    switch (error) {
        case ENOENT:
            return "нет такого файла или папки";
        case EACCES:
        case EPERM:
            return "нет прав доступа";
        case ENOSPC:
            return "на диске нет места";
        case EDQUOT:
            return "превышена дисковая квота";
        case EROFS:
            return "диск доступен только для чтения";
        case EISDIR:
            return "это папка, а не файл";
        case ENOTDIR:
            return "в пути есть файл вместо папки";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        case EFBIG:
            return "файл слишком велик";
        case EIO:
            return "ошибка ввода-вывода";
        default:
            return std::strerror(error);
    }
}

// Closes the descriptor when the scope is left early.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now, so that a failing close (a late write error on some file systems) is seen.
    int Close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string TemporaryNameBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

FileResult ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                         bool& longer) {
    bytes.clear();
    longer = false;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        const int error = errno;
        if (error == ENOENT)
            return FileResult::Failure(FileStatus::Missing, "нет файла " + Quoted(path));
        return FileResult::Failure(FileStatus::Unreadable, "не удалось открыть " + Quoted(path) +
                                                               ": " + SystemError(error));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return FileResult::Failure(FileStatus::Unreadable, Quoted(path) + " — не обычный файл");

    // One byte past the limit tells a file that is too long from one that just fits. The buffer
    // starts at the size the file has now and grows only if the file grows while it is read.
    const size_t wanted = limit + 1;
    bytes.resize(std::min(static_cast<size_t>(std::max<off_t>(info.st_size, 0)), limit) + 1);
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() == wanted) break;
            bytes.resize(std::min(wanted, bytes.size() * 2));
        }
        const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            bytes.clear();
            return FileResult::Failure(
                FileStatus::Unreadable,
                "не удалось прочитать " + Quoted(path) + ": " + SystemError(error));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    longer = got > limit;
    bytes.resize(std::min(got, limit));
    return {};
}

FileResult ReplaceFile(const std::string& path, std::span<const uint8_t> bytes) {
    auto fail = [&](int error, const std::string& temporary) {
        if (!temporary.empty()) ::unlink(temporary.c_str());
        return FileResult::Failure(FileStatus::Unwritable, "не удалось записать " + Quoted(path) +
                                                               ": " + SystemError(error));
    };

    std::string temporary;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temporary = TemporaryNameBeside(path);
        raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST) return fail(errno, {});
    }
    if (raw < 0) return fail(EEXIST, {});
    Descriptor fd(raw);

    if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0) return fail(errno, temporary);
    if (fd.Close() != 0) return fail(errno, temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno, temporary);

    // Make the rename itself durable; a folder that cannot be synced loses nothing we wrote.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) folder = ".";
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
    return {};
}

}  // namespace lumo
