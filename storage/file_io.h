// Reading a whole small file, and replacing a file so that a failure never costs the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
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

// Reads at most `limit` bytes of the file; `longer` tells whether anything lies past them.
FileResult ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                         bool& longer);

// Writes the bytes to a new file beside `path`, flushes it to the disk and renames it over
// `path`. Until the rename the old file stays as it was; after a failure no temporary is left.
FileResult ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace lumo
