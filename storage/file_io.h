// Reading a whole small file, and replacing a file so that a failure never costs the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

enum class FileStatus {
    Ok,
    Missing,     // no such file: start-up without "lumo.ini" is no failure at all
    Unreadable,  // there, but it cannot be opened or read
    Damaged,     // read, but refused: what it holds is not a whole, consistent record
    Unwritable,  // the new file could not be written; the old one is untouched
};

struct FileResult {
    FileStatus status = FileStatus::Ok;
    std::string reason;  // one line, in Russian, for the window or the terminal

    bool ok() const { return status == FileStatus::Ok; }
    explicit operator bool() const { return ok(); }

    static FileResult Failure(FileStatus status, std::string reason) {
        return {status, std::move(reason)};
    }
};

// The reason behind a system error number, as a Russian sentence for the player.
std::string SystemErrorText(int error);

// Reads at most `limit` bytes of the file; `longer` tells whether anything lies past them. Only a
// regular file is read: a FIFO, a socket, a device or a folder is refused at once, without
// waiting for a writer at the other end.
FileResult ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                         bool& longer);

// Writes the bytes to a new file beside `path` (named ".lumo-XXXXXX"), flushes it to the disk
// and renames it over `path`. Until the rename the old file stays as it was; after a failure no
// temporary is left, and after a success the stale temporaries of killed writers are removed.
// A regular file keeps its permission bits, its access list (ACL), and its owner and group where
// this user may set them; a save that would widen access, because the group or the list cannot
// be carried over, is refused. One that may not be written is refused too; a
// symbolic link is replaced by the file, its target untouched; a new file gets the usual mode
// under the umask; a name that holds anything else (a FIFO, a device, a folder) is refused and
// left alone. A file that holds a secret is written for its owner's eyes only: no rights for
// the group or others, and no access list, whatever the old file or the folder allowed.
enum class FileReaders { AsBefore, OwnerOnly };
FileResult ReplaceFile(const std::string& path, std::span<const uint8_t> bytes,
                       FileReaders readers = FileReaders::AsBefore);

// Renames a damaged file out of the way (to "NAME.damaged", or "NAME.damaged-2" and on when that
// is taken) and tells the new name in `asidePath`.
FileResult SetFileAside(const std::string& path, std::string& asidePath);

// After a read that failed with `read`: a damaged file is set aside (true, its new name in
// `asidePath`). A file that could not be set aside, or was not damaged but unreadable, stays
// where it was (false); `reason` then grows by why the renaming failed, when it was tried.
bool SetAsideIfDamaged(const std::string& path, const FileResult& read, std::string& asidePath,
                       std::string& reason);

// A lock a running program holds on a file of its own, so that two windows never take the same
// thing. The system lets it go however its holder ends, a crash or kill -9 included, so nothing
// left behind blocks the next start; the lock file itself stays, as removing it could hand one
// lock to two holders.
class FileLock {
  public:
    // Unavailable: no lock can be made at that path (a folder that cannot be written).
    enum class Outcome { Taken, Held, Unavailable };

    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Without waiting; Held when another holder has it, in this process or another.
    Outcome Take(const std::string& path);
    // Waits up to `milliseconds` while another holder has it.
    Outcome TakeWithin(const std::string& path, int milliseconds);
    bool Holding() const { return fd_ >= 0; }
    void Release();

  private:
    int fd_ = -1;
};

}  // namespace lumo
