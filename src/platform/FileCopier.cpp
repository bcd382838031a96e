#include "FileCopier.h"

#include "FileSystemName.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <signal.h>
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

const QString kTemporaryPrefix = QStringLiteral(".velmora-partial-");

// The process id in a temporary name ".velmora-partial-PID-N"; 0 when the name is not one.
pid_t ownerOf(const QString &name)
{
    if (!name.startsWith(kTemporaryPrefix))
        return 0;
    const QStringList parts = name.mid(kTemporaryPrefix.size()).split(QLatin1Char('-'));
    if (parts.size() != 2)
        return 0;
    bool pidOk = false;
    bool sequenceOk = false;
    const qlonglong pid = parts[0].toLongLong(&pidOk);
    parts[1].toULongLong(&sequenceOk);
    return pidOk && sequenceOk && pid > 0 && pid <= std::numeric_limits<pid_t>::max()
               ? static_cast<pid_t>(pid)
               : 0;
}

} // namespace

QString FileCopier::reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileCopier::Result FileCopier::fail(const QString &source, int error)
{
    lastError_ = source.isEmpty() ? reason(error)
                                  : QLatin1String("reading ") + source + QLatin1String(": ") + reason(error);
    return Result::Failed;
}

// A hidden name without a media extension: the player and the sync's own listing never take
// it for a track, and the next sync knows it for a leftover by its owner's process id.
QString FileCopier::temporaryName(const QString &destination)
{
    const QString name = kTemporaryPrefix + QStringLiteral("%1-%2").arg(::getpid()).arg(++sequence_);
    return QDir(QFileInfo(destination).path()).filePath(name);
}

bool FileCopier::IsTemporaryName(const QString &name)
{
    return ownerOf(name) != 0;
}

bool FileCopier::IsLeftover(const QString &name)
{
    const pid_t owner = ownerOf(name);
    if (owner == 0)
        return false;
    if (owner == ::getpid())
        return true;
    return ::kill(owner, 0) != 0 && errno == ESRCH;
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
        return fail(QString(), errno);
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
            return fail(QString(), errno);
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

    // The copy carries the source's modification time, so the next sync's quick check (size
    // and time) knows it for current.
    struct timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = sourceStat.st_mtim;
    if (::futimens(out.get(), times) != 0)
        return fail(QString(), errno);

    // The copy counts as done only once its bytes are on the device.
    if (::fsync(out.get()) != 0)
        return fail(QString(), errno);
    if (!out.close())
        return fail(QString(), errno);
    if (::rename(guard.path(), FileSystemName::Encode(destination).constData()) != 0)
        return fail(QString(), errno);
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
    lastError_.clear();
    if (::unlink(FileSystemName::Encode(path).constData()) == 0)
        return true;
    lastError_ = reason(errno);
    return false;
}
