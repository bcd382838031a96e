/*
 * Rewrites a file by building its successor beside it and renaming that over the original. The
 * constructor resolves the path, records the file's status and opens it; a failure is kept as
 * text, which replace() returns before touching anything. replace() then creates the temporary
 * file, sets its ownership and mode, writes head, audio and tail, runs the optional edit, flushes,
 * restores the times and renames. The order matters, since each step relies on the ones before it.
 * An early return leaves the clean-up to TempFile's destructor.
 */
#include "FileReplacer.h"

#include "UniqueFd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string reason(const std::string &what, int error)
{
    return what + ": " + std::strerror(error);
}

// Gives "/music" for "/music/a.mp3", "/" for "/a.mp3" and "." for a bare name, so the result can
// always be opened as a folder.
std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Loops because write() may take only part of the data. A length of 0 succeeds without a call, so
// an empty head or tail needs no special case.
bool writeAll(int fd, const std::uint8_t *data, std::size_t length)
{
    while (length > 0) {
        const ssize_t done = ::write(fd, data, length);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        length -= static_cast<std::size_t>(done);
    }
    return true;
}

// A temporary file that removes itself unless it was renamed into place.
class TempFile {
public:
    explicit TempFile(const std::string &target)
    {
        // The same folder means the same file system, without which rename() could not swap the
        // files in one step. The leading dot hides the file while it is being built.
        std::string pattern = folderOf(target) + "/." + nameOf(target) + ".velmora-XXXXXX";
        // mkostemp() replaces the X's in place, so it needs a writable, null-terminated buffer;
        // the name it chose is read back from there.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd_.reset(::mkostemp(name.data(), O_CLOEXEC));
        if (fd_.valid())
            path_ = name.data();
        else
            error_ = errno;
    }
    ~TempFile()
    {
        fd_.reset();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    int fd() const { return fd_.get(); }
    int error() const { return error_; }
    const std::string &path() const { return path_; }
    bool close() { return fd_.close(); }
    // After a successful rename there is nothing left to remove.
    bool renameTo(const std::string &target)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return false;
        // An empty path tells the destructor to remove nothing.
        path_.clear();
        return true;
    }

private:
    UniqueFd fd_;
    std::string path_;
    int error_ = 0;
};

std::string realPath(const std::string &path, int &error)
{
    // With a null buffer realpath() allocates the result, which has to be freed here. Resolving
    // links first makes the later rename replace the real file and not the link that leads to it.
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        error = errno;
        return {};
    }
    std::string out(resolved);
    std::free(resolved);
    return out;
}

} // namespace

FileReplacer::FileReplacer(const std::string &path)
{
    int error = 0;
    path_ = realPath(path, error);
    if (path_.empty()) {
        error_ = reason("cannot open " + path, error);
        return;
    }
    if (::stat(path_.c_str(), &original_) != 0) {
        error_ = reason("cannot open " + path, errno);
        return;
    }
    // The rename needs only the folder's permission; the file's own must allow the change too.
    if (::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) {
        error_ = errno == EACCES || errno == EPERM || errno == EROFS ? path + ": read-only file"
                                                                    : reason("cannot open " + path, errno);
        return;
    }
    // Stays null when an earlier check failed, so source() may be called only after error() was
    // found empty.
    source_ = std::make_unique<FileByteSource>(path_);
    struct stat opened {};
    if (!source_->isOpen())
        error_ = reason("cannot open " + path, source_->error());
    else if (::fstat(source_->fd(), &opened) != 0 || opened.st_ino != original_.st_ino || opened.st_dev != original_.st_dev)
        error_ = path + " was replaced while it was being opened";
}

TagWriteResult FileReplacer::replaceEdited(const TempEdit &edit)
{
    // Head and tail stay empty and the audio range spans the whole file, so replace() makes a
    // plain copy for edit to work on.
    TagWritePlan whole;
    whole.audioStart = 0;
    whole.audioEnd = static_cast<std::uint64_t>(original_.st_size);
    return replace(whole, edit);
}

TagWriteResult FileReplacer::replace(const TagWritePlan &plan, const TempEdit &edit)
{
    if (!error_.empty())
        return TagWriteResult::failure(error_);
    const struct stat &original = original_;
    TempFile temp(path_);
    if (temp.fd() < 0)
        return TagWriteResult::failure(reason("cannot create a temporary file beside " + path_, temp.error()));
    // The new file takes the old one's owner, group and mode before it holds anything. Where
    // the owner or group can't be given (only root may give a file away), the rewrite is
    // refused: renaming would hand someone else's file to us.
    if (::fchown(temp.fd(), original.st_uid, original.st_gid) != 0)
        return TagWriteResult::failure(reason(path_ + ": cannot keep the file's owner and group", errno));
    // Set after the owner, because changing the owner can clear the set-user-ID and set-group-ID
    // bits. The mask drops the file type, which st_mode also carries.
    if (::fchmod(temp.fd(), original.st_mode & 07777) != 0)
        return TagWriteResult::failure(reason(path_ + ": cannot keep the file's permissions", errno));

    auto failWrite = [&](int error) { return TagWriteResult::failure(reason("cannot write a new " + path_, error)); };
    if (!writeAll(temp.fd(), plan.head.data(), plan.head.size()))
        return failWrite(errno);

    // The audio is copied as it stands, in large pieces.
    constexpr std::uint64_t kPiece = 1 << 20;
    std::vector<std::uint8_t> buffer(kPiece);
    // Moves on by what was actually read, not by what was asked for. A range of 2500000 bytes
    // takes two full pieces of 1048576 and one of 402848 if no read falls short. A read of 0
    // before audioEnd means the file has shrunk, and the rewrite stops.
    for (std::uint64_t at = plan.audioStart; at < plan.audioEnd;) {
        const std::size_t want = static_cast<std::size_t>(std::min(kPiece, plan.audioEnd - at));
        const ssize_t got = ::pread(source_->fd(), buffer.data(), want, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return TagWriteResult::failure(got < 0 ? reason("cannot read " + path_, errno)
                                                   : path_ + " became shorter while it was being rewritten");
        if (!writeAll(temp.fd(), buffer.data(), static_cast<std::size_t>(got)))
            return failWrite(errno);
        at += static_cast<std::uint64_t>(got);
    }
    if (!writeAll(temp.fd(), plan.tail.data(), plan.tail.size()))
        return failWrite(errno);
    if (edit) {
        // The edit must change this very file and not put another at its path: the flush and the
        // times below go through the descriptor that is already open.
        const std::string editError = edit(temp.path());
        if (!editError.empty())
            return TagWriteResult::failure(editError);
    }

    const struct timespec times[2] = {original.st_atim, original.st_mtim};
    // Flushed before the rename, so that after a crash the name can't point to content that never
    // reached the disk.
    if (::fsync(temp.fd()) != 0)
        return failWrite(errno);
    // Has to follow the last write and the edit, since either would set a new modification time.
    if (::futimens(temp.fd(), times) != 0)
        return TagWriteResult::failure(reason("cannot keep the times of " + path_, errno));
    if (!temp.close())
        return failWrite(errno);

    // The original must still be the file we read: never bring back a file that was removed
    // or replaced meanwhile.
    struct stat now {};
    if (::stat(path_.c_str(), &now) != 0 || now.st_dev != original.st_dev || now.st_ino != original.st_ino)
        return TagWriteResult::failure(path_ + " was removed or replaced while it was being rewritten");
    if (!temp.renameTo(path_))
        return TagWriteResult::failure(reason("cannot replace " + path_, errno));

    // Flushing the folder makes the rename itself last through a crash. A failure here is ignored,
    // because the new file is already in place.
    UniqueFd folder(::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());
    return TagWriteResult::success();
}
