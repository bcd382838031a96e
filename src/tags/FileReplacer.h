#pragma once

#include "FileByteSource.h"
#include "TagWritePlan.h"
#include "TagWriteResult.h"

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <string>

// Replaces a file's content without ever leaving it half-written: the new content is built in
// a temporary file in the same folder, given the original's owner, group, permissions and
// access/modification times, flushed to disk, and renamed over the original. A file the user
// may not write ("read-only file"), or whose owner or group the new file could not take, is
// left alone. On any failure the original stays as it was and the temporary file is removed.
class FileReplacer {
public:
    // Opens path (following a symbolic link to the real file) for the rewrite. A missing
    // file is an error (the rewrite never creates one), and so is one the user may not write.
    explicit FileReplacer(const std::string &path);

    // Why the file can't be rewritten; empty when it can.
    const std::string &error() const { return error_; }
    // The original's bytes, for planning the new content.
    ByteSource &source() { return *source_; }

    // Changes the finished temporary file in place, by its path; returns why it failed, or ""
    // when the change was made.
    using TempEdit = std::function<std::string(const std::string &tempPath)>;

    // Writes plan.head, the original's bytes [audioStart, audioEnd) and plan.tail, lets edit
    // (when given) change the result, and puts it in the original's place.
    TagWriteResult replace(const TagWritePlan &plan, const TempEdit &edit = {});
    // The whole original copied, then changed by edit (another library's tag writer), then
    // put in the original's place.
    TagWriteResult replaceEdited(const TempEdit &edit);

private:
    std::string path_;
    std::string error_;
    std::unique_ptr<FileByteSource> source_;
    struct stat original_ {};  // taken before the first read, so our reading doesn't count
};
