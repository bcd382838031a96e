#include "FileCopier.h"

#include "FileSystemName.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One open file descriptor, closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd &operator=(Fd &&other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and tells whether the close succeeded (a late write error shows here).
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void reset() { close(); }

private:
    int fd_;
};

// The temporary copy, removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(QByteArray path) : path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!kept_)
            ::unlink(path_.constData());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    const char *path() const { return path_.constData(); }
    void keep() { kept_ = true; }

private:
    QByteArray path_;
    bool kept_ = false;
};

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

ssize_t readSome(int fd, char *data, qint64 size)
{
    for (;;) {
        const ssize_t got = ::read(fd, data, static_cast<size_t>(size));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

} // namespace

FileCopier::Result FileCopier::fail(const QString &what, int error)
{
    lastError_ = what + QLatin1String(": ") + QString::fromLocal8Bit(std::strerror(error));
    return Result::Failed;
}

// A short name in the destination's folder with the destination's extension, so a copy
// left behind by a crash is a stale media file the next sync removes.
QString FileCopier::temporaryName(const QString &destination)
{
    const QFileInfo info(destination);
    const QString suffix = info.suffix();
    QString name = QStringLiteral("velmora-copy-%1-%2").arg(::getpid()).arg(++sequence_);
    if (!suffix.isEmpty() && suffix.size() <= 16)
        name += QLatin1Char('.') + suffix;
    return QDir(info.path()).filePath(name);
}

FileCopier::Result FileCopier::Copy(const QString &source, const QString &destination,
                                    const Progress &progress)
{
    lastError_.clear();
    Fd in(::open(FileSystemName::Encode(source).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        return fail(source, errno);
    struct stat sourceStat {};
    if (::fstat(in.get(), &sourceStat) != 0)
        return fail(source, errno);
    if (!S_ISREG(sourceStat.st_mode))
        return fail(source, EINVAL);
    const qint64 total = sourceStat.st_size;

    // A name left over by an earlier run is never reused or overwritten.
    QString temporary;
    Fd out;
    for (int attempt = 0; attempt < 8 && !out.valid(); ++attempt) {
        temporary = temporaryName(destination);
        out = Fd(::open(FileSystemName::Encode(temporary).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!out.valid() && errno != EEXIST)
            break;
    }
    if (!out.valid())
        return fail(destination, errno);
    TemporaryFile guard(FileSystemName::Encode(temporary));

    // Bytes move through a small buffer that stays in the CPU cache; progress is reported
    // once per chunk of kChunkSize.
    if (buffer_.empty())
        buffer_.resize(static_cast<size_t>(kBufferSize));
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    qint64 transferred = 0;
    qint64 sinceReport = 0;
    for (;;) {
        const ssize_t got = readSome(in.get(), buffer_.data(), kBufferSize);
        if (got < 0)
            return fail(source, errno);
        if (got == 0)
            break;
        if (!writeAll(out.get(), buffer_.data(), got))
            return fail(destination, errno);
        transferred += got;
        sinceReport += got;
        if (sinceReport >= kChunkSize) {
            sinceReport = 0;
            if (progress && !progress(transferred, total))
                return Result::Canceled;
        }
    }
    if ((sinceReport > 0 || transferred == 0) && progress && !progress(transferred, total))
        return Result::Canceled;

    // The copy counts as done only once its bytes are on the device.
    if (::fsync(out.get()) != 0)
        return fail(destination, errno);
    if (!out.close())
        return fail(destination, errno);
    if (::rename(guard.path(), FileSystemName::Encode(destination).constData()) != 0)
        return fail(destination, errno);
    guard.keep();

    Fd folder(::open(FileSystemName::Encode(QFileInfo(destination).path()).constData(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        ::fsync(folder.get());  // some file systems cannot sync a folder; the data is safe
    return Result::Copied;
}

bool FileCopier::FlushVolume(const QString &path)
{
    Fd fd(::open(FileSystemName::Encode(path).constData(), O_RDONLY | O_CLOEXEC));
    return fd.valid() && ::syncfs(fd.get()) == 0;
}

bool FileCopier::Remove(const QString &path)
{
    return ::unlink(FileSystemName::Encode(path).constData()) == 0;
}
