#include "storage/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace lumo {

namespace {

namespace fs = std::filesystem;

// A writer killed half-way leaves its temporary behind; the next write to the same folder
// removes those older than this.
constexpr auto kStaleTemporaryAge = std::chrono::minutes(1);
constexpr const char kTemporaryPrefix[] = ".lumo-";
constexpr size_t kTemporaryRandomLength = 6;  // the XXXXXX of mkstemp

std::string Quoted(const std::string& path) {
    return "«" + path + "»";
}

// What a path is when it is not a regular file, in a few words.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "это папка, а не файл";
    if (S_ISFIFO(mode)) return "это именованный канал, а не обычный файл";
    if (S_ISSOCK(mode)) return "это сокет, а не обычный файл";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "это устройство, а не обычный файл";
    return "это не обычный файл";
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

fs::path FolderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The mode a new file gets from open(..., 0666): the process's umask, read without changing it
// where the system tells it.
mode_t NewFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0) continue;
        try {
            return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
        } catch (const std::exception&) {
            break;
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

bool IsOurTemporaryName(const std::string& name) {
    const size_t prefix = sizeof(kTemporaryPrefix) - 1;
    if (name.size() != prefix + kTemporaryRandomLength) return false;
    if (name.compare(0, prefix, kTemporaryPrefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Temporaries of writers that were killed before their rename: our own name pattern exactly,
// regular files of ours, untouched for a minute. Anything in doubt stays.
void RemoveStaleTemporaries(const fs::path& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) return;
    std::error_code error;
    const auto now = std::chrono::system_clock::now();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!IsOurTemporaryName(name)) continue;
        struct stat info {};
        if (::fstatat(dir.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
        if (now - modified < kStaleTemporaryAge) continue;
        ::unlinkat(dir.Get(), name.c_str(), 0);
    }
}

// A file's POSIX access list as the kernel stores it, empty when it has none beyond its mode.
using AccessList = std::vector<char>;
constexpr const char kAccessListName[] = "system.posix_acl_access";

bool ReadAccessList(const std::string& path, AccessList& acl) {
    acl.clear();
    for (;;) {
        const ssize_t size = ::getxattr(path.c_str(), kAccessListName, nullptr, 0);
        if (size < 0) return errno == ENODATA || errno == ENOTSUP;
        acl.resize(static_cast<size_t>(size));
        const ssize_t got = ::getxattr(path.c_str(), kAccessListName, acl.data(), acl.size());
        if (got >= 0) {
            acl.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;  // grown in between: ask again
    }
}

// Puts the list on the new file, or takes away one it got from its folder's default list, so
// that it has the old file's rights exactly.
bool WriteAccessList(int fd, const AccessList& acl) {
    if (!acl.empty()) return ::fsetxattr(fd, kAccessListName, acl.data(), acl.size(), 0) == 0;
    return ::fremovexattr(fd, kAccessListName) == 0 || errno == ENODATA || errno == ENOTSUP;
}

}  // namespace

// The player reads Russian: every reason is a Russian sentence; a rare one carries the
// system's own words after it.
std::string SystemErrorText(int error) {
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
        case ELOOP:
            return "в пути слишком много символических ссылок (или ссылка на саму себя)";
        case ENXIO:
        case ENODEV:
            return "нет такого устройства";
        case EBUSY:
        case ETXTBSY:
            return "файл занят";
        case EMFILE:
        case ENFILE:
            return "открыто слишком много файлов";
        case EEXIST:
            return "файл с таким именем уже есть";
        case EAGAIN:
            return "файл сейчас недоступен, попробуйте ещё раз";
        case EPIPE:
            return "принимающая сторона закрыла канал";
        case EINVAL:
            return "недопустимое имя или действие";
        case EXDEV:
            return "файл и папка на разных дисках";
        case ENOMEM:
            return "не хватает памяти";
        default:
            return "системная ошибка " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

FileResult ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                         bool& longer) {
    bytes.clear();
    longer = false;
    auto notAFile = [&](mode_t mode) {
        return FileResult::Failure(FileStatus::Unreadable, Quoted(path) + ": " + KindOf(mode));
    };
    // A FIFO or a device is refused before it is opened; opening without blocking, then looking
    // at what was opened, closes the gap between the look and the open.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return notAFile(info.st_mode);
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        const int error = errno;
        if (error == ENOENT)
            return FileResult::Failure(FileStatus::Missing, "нет файла " + Quoted(path));
        return FileResult::Failure(FileStatus::Unreadable, "не удалось открыть " + Quoted(path) +
                                                               ": " + SystemErrorText(error));
    }
    if (::fstat(fd.Get(), &info) != 0)
        return FileResult::Failure(FileStatus::Unreadable, "не удалось открыть " + Quoted(path) +
                                                               ": " + SystemErrorText(errno));
    if (!S_ISREG(info.st_mode)) return notAFile(info.st_mode);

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
                "не удалось прочитать " + Quoted(path) + ": " + SystemErrorText(error));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    longer = got > limit;
    bytes.resize(std::min(got, limit));
    return {};
}

FileResult ReplaceFile(const std::string& path, std::span<const uint8_t> bytes,
                       FileReaders readers) {
    auto refuse = [&](const std::string& why) {
        return FileResult::Failure(FileStatus::Unwritable,
                                   "не удалось записать " + Quoted(path) + ": " + why);
    };
    auto fail = [&](int error, const std::string& temporary) {
        if (!temporary.empty()) ::unlink(temporary.c_str());
        return refuse(SystemErrorText(error));
    };
    if (path.empty()) return refuse("не задано имя файла");

    // What the name holds now. A regular file is replaced and keeps its permission bits; a
    // symbolic link is itself replaced (what it points to stays as it was), as is done for a new
    // name; anything else (a FIFO, a device, a folder) is never replaced.
    mode_t mode = NewFileMode();
    struct stat old {};
    std::optional<AccessList> acl;  // set: a regular file is replaced
    if (::lstat(path.c_str(), &old) == 0) {
        if (S_ISREG(old.st_mode)) {
            // A file nobody may write is read-only even for the superuser.
            if ((old.st_mode & 0222) == 0 ||
                ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
                return refuse("файл защищён от записи");
            mode = old.st_mode & 0777;
            acl = AccessList();
            if (!ReadAccessList(path, *acl)) return fail(errno, {});
        } else if (!S_ISLNK(old.st_mode)) {
            return refuse(KindOf(old.st_mode) + ", его нельзя заменить");
        }
    } else if (errno != ENOENT) {
        return fail(errno, {});
    }

    // A short name in the same folder: a target near the longest name allowed is still written.
    const fs::path folder = FolderOf(path);
    std::string temporary = (folder / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
    const int raw = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (raw < 0) return fail(errno, {});
    Descriptor fd(raw);

    if (acl) {
        // The replacement is the old file's to the last right: its owner and group where this
        // user may set them, and its access list. Access is never widened: a group that cannot
        // be kept while the group has rights, or a list that cannot be copied, refuses the save.
        struct stat made {};
        if (::fstat(fd.Get(), &made) != 0) return fail(errno, temporary);
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
            ::fchown(fd.Get(), old.st_uid, old.st_gid) != 0 &&
            ::fchown(fd.Get(), static_cast<uid_t>(-1), old.st_gid) != 0 &&
            made.st_gid != old.st_gid && (mode & 070) != 0) {
            ::unlink(temporary.c_str());
            return refuse("нельзя сохранить группу файла, а без неё доступ к нему расширился бы");
        }
    }
    const bool ownerOnly = readers == FileReaders::OwnerOnly;
    if (ownerOnly) {
        mode &= 0700;
        acl = AccessList();  // none: not even one the folder hands down
    }
    if (::fchmod(fd.Get(), mode) != 0) return fail(errno, temporary);
    if (acl && !WriteAccessList(fd.Get(), *acl)) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return refuse("нельзя перенести на новый файл его права доступа (ACL): " +
                      SystemErrorText(error));
    }
    if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0) return fail(errno, temporary);
    if (fd.Close() != 0) return fail(errno, temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno, temporary);

    // Make the rename itself durable; a folder that cannot be synced loses nothing we wrote.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
    RemoveStaleTemporaries(folder);
    return {};
}

FileResult SetFileAside(const std::string& path, std::string& asidePath) {
    for (int n = 1; n < 1000; ++n) {
        asidePath = path + ".damaged";
        if (n > 1) {
            asidePath += '-';
            asidePath += std::to_string(n);
        }
        struct stat info {};
        if (::lstat(asidePath.c_str(), &info) == 0) continue;
        if (std::rename(path.c_str(), asidePath.c_str()) == 0) return {};
        return FileResult::Failure(FileStatus::Unwritable,
                                   "«" + path + "»: " + SystemErrorText(errno));
    }
    return FileResult::Failure(FileStatus::Unwritable,
                               "«" + path + "»: слишком много отложенных копий");
}

bool SetAsideIfDamaged(const std::string& path, const FileResult& read, std::string& asidePath,
                       std::string& reason) {
    if (read.status != FileStatus::Damaged) return false;
    const FileResult moved = SetFileAside(path, asidePath);
    if (moved) return true;
    asidePath.clear();
    reason += "; отложить его не удалось: " + moved.reason;
    return false;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::Outcome FileLock::Take(const std::string& path) {
    Release();
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return Outcome::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Outcome::Held : Outcome::Unavailable;
    }
    fd_ = fd;
    return Outcome::Taken;
}

FileLock::Outcome FileLock::TakeWithin(const std::string& path, int milliseconds) {
    constexpr int kStepMs = 10;
    for (int waited = 0;; waited += kStepMs) {
        const Outcome outcome = Take(path);
        if (outcome != Outcome::Held || waited >= milliseconds) return outcome;
        ::usleep(kStepMs * 1000);
    }
}

void FileLock::Release() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace lumo
