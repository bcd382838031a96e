/*
 * Asks the system about files and folders through direct POSIX calls, and also opens, renames and
 * re-times them. Paths are encoded to native bytes on the way in, and names are decoded only for
 * the results. Questions about one path go through a shared stat helper, while the bulk ones hold
 * a folder open and ask relative to its descriptor. Failures come back as return values, and
 * nothing is kept between calls.
 */
#include "FileSystem.h"

#include "FileSystemName.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed opendir never reaches closedir.
struct DirCloser {
    void operator()(DIR *dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// An open folder to ask about the files in it.
class FolderFd {
public:
    ~FolderFd() { close(); }
    // Drops the previous folder first, so one object can serve folder after folder while holding
    // at most one descriptor.
    bool open(const QByteArray &folder)
    {
        close();
        // O_PATH gives a descriptor that serves as a starting point for fstatat without needing
        // read permission on the folder.
        fd_ = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return fd_ >= 0;
    }
    int get() const { return fd_; }

private:
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        // Forgetting the number keeps a later close from hitting a descriptor that has since been
        // reused.
        fd_ = -1;
    }
    int fd_ = -1;
};

QByteArray native(const QString &path)
{
    return FileSystemName::Encode(path);
}

std::optional<struct stat> statOf(const QByteArray &path, Symlinks links)
{
    struct stat st {};
    // The two calls differ only in the last part of the path; links in earlier parts are followed
    // either way.
    const int result = links == Symlinks::Follow ? ::stat(path.constData(), &st)
                                                 : ::lstat(path.constData(), &st);
    if (result != 0)
        return std::nullopt;
    return st;
}

// The kind of a directory entry, asking the file system only when readdir does not tell.
enum class Kind { Folder, File, LinkedFolder, LinkedFile, Other };

// The folder must already end in a slash, because the name is appended to it directly.
Kind kindOf(const QByteArray &folder, const QByteArray &name, unsigned char type, bool listLinks)
{
    if (type == DT_DIR)
        return Kind::Folder;
    if (type == DT_REG)
        return Kind::File;
    if (type == DT_LNK && !listLinks)
        return Kind::Other;
    // Only links and entries of unknown type go on to the slower stat calls below.
    if (type != DT_LNK && type != DT_UNKNOWN)
        return Kind::Other;
    const QByteArray path = folder + name;
    struct stat own {};
    if (::lstat(path.constData(), &own) != 0)
        return Kind::Other;
    const bool link = S_ISLNK(own.st_mode);
    struct stat st = own;
    // A plain entry keeps its lstat result and costs one call. A link needs a second one to see
    // its target; a dangling link fails there and becomes Other.
    if (link && (!listLinks || ::stat(path.constData(), &st) != 0))
        return Kind::Other;
    if (S_ISDIR(st.st_mode))
        return link ? Kind::LinkedFolder : Kind::Folder;
    if (S_ISREG(st.st_mode))
        return link ? Kind::LinkedFile : Kind::File;
    return Kind::Other;
}

// realpath allocates its result with malloc, so it must be released with free, not delete.
struct MallocFree {
    void operator()(char *p) const { std::free(p); }
};

constexpr qint64 kNsPerSecond = 1000000000;

qint64 mtimeOf(const struct stat &st)
{
    // The cast comes first so that the product is computed in 64 bits. 2 s and 5 ns give
    // 2000000005.
    return static_cast<qint64>(st.st_mtim.tv_sec) * kNsPerSecond + st.st_mtim.tv_nsec;
}

FolderEntry::Kind entryKind(mode_t mode)
{
    if (S_ISREG(mode))
        return FolderEntry::Kind::File;
    if (S_ISDIR(mode))
        return FolderEntry::Kind::Folder;
    return S_ISLNK(mode) ? FolderEntry::Kind::Link : FolderEntry::Kind::Other;
}

} // namespace

std::optional<qint64> RegularFileSize(const QString &path, Symlinks links)
{
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<struct stat> st = statOf(native(path), links);
    if (!st || !S_ISREG(st->st_mode))
        return std::nullopt;
    return static_cast<qint64>(st->st_size);
}

bool FileIsPresent(const QString &path, Symlinks links)
{
    return RegularFileSize(path, links).has_value();
}

std::optional<std::pair<quint64, quint64>> IdentityOf(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<struct stat> st = statOf(native(path), Symlinks::Follow);
    if (!st)
        return std::nullopt;
    // An inode number is unique only within its device, so both are needed. Two hard links to one
    // file give equal pairs.
    return std::pair<quint64, quint64>{static_cast<quint64>(st->st_dev),
                                       static_cast<quint64>(st->st_ino)};
}

int FolderListError(const QString &folder)
{
    const DirHandle dir(::opendir(native(folder).constData()));
    return dir ? 0 : errno;
}

FolderListing ListFolder(const QString &folder, bool listLinks)
{
    FolderListing listing;
    const QByteArray base = native(folder);
    const DirHandle dir(::opendir(base.constData()));
    if (!dir)
        return listing;
    // "/music" becomes "/music/", while "/" stays as it is.
    const QByteArray prefix = base.endsWith('/') ? base : base + '/';
    for (;;) {
        // readdir returns null both at the end and on an error, and only an error sets errno.
        // Clearing it before each call tells the two apart.
        errno = 0;
        const dirent *entry = ::readdir(dir.get());
        if (!entry) {
            // A read error part way (EIO, a vanished device): the folder counts as empty.
            if (errno != 0)
                return {};
            break;
        }
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue;
        const QString decoded = FileSystemName::Decode(name);
        // The raw bytes, not the decoded text, go back to the file system here.
        switch (kindOf(prefix, name, entry->d_type, listLinks)) {
        case Kind::Folder:
            listing.folders << decoded;
            break;
        case Kind::File:
            listing.files << decoded;
            break;
        case Kind::LinkedFolder:
            listing.linkedFolders << decoded;
            break;
        case Kind::LinkedFile:
            listing.linkedFiles << decoded;
            break;
        case Kind::Other:
            break;
        }
    }
    for (QStringList *names : {&listing.folders, &listing.files, &listing.linkedFolders,
                               &listing.linkedFiles})
        std::sort(names->begin(), names->end());
    // Set only after the loop has reached the end, so both early returns leave it false.
    listing.complete = true;
    return listing;
}

std::optional<QString> RealPath(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const std::unique_ptr<char, MallocFree> real(::realpath(native(path).constData(), nullptr));
    if (!real)
        return std::nullopt;
    return FileSystemName::Decode(real.get());
}

bool OpenForReading(const QString &path, QFile &file)
{
    if (path.isEmpty())
        return false;
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // On success the QFile owns the descriptor. On failure it is still ours and must be closed
    // here, or it would leak.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool RenameFile(const QString &from, const QString &to)
{
    // rename does not copy between file systems; such a call fails and gives false.
    return std::rename(native(from).constData(), native(to).constData()) == 0;
}

std::optional<FileStatus> StatusOf(const QString &path, Symlinks links)
{
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<struct stat> st = statOf(native(path), links);
    if (!st || !S_ISREG(st->st_mode))
        return std::nullopt;
    return FileStatus{static_cast<qint64>(st->st_size), mtimeOf(*st)};
}

// Works in folder order but writes each answer to the slot of its original index, so duplicates
// and failures keep their places.
std::vector<std::optional<FileStatus>> StatusOfFiles(const QStringList &paths, Symlinks links)
{
    struct Item {
        QByteArray path;
        qsizetype slash;
        qsizetype index;
        // "/a/b.mp3" has its slash at 2, giving folder "/a" and name "b.mp3". With "/b.mp3" the
        // slash is at 0, so one character is kept and the folder is "/".
        QByteArrayView folder() const { return QByteArrayView(path).first(slash > 0 ? slash : 1); }
        const char *name() const { return path.constData() + slash + 1; }
    };
    std::vector<std::optional<FileStatus>> statuses(static_cast<size_t>(paths.size()));
    std::vector<Item> items;
    items.reserve(statuses.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        QByteArray path = native(paths.at(i));
        const qsizetype slash = path.lastIndexOf('/');
        // Without a slash there is no folder part, and with a trailing one no file name, so such
        // paths are asked for singly.
        if (slash < 0 || slash == path.size() - 1) {
            statuses[static_cast<size_t>(i)] = StatusOf(paths.at(i), links);
            continue;
        }
        items.push_back({std::move(path), slash, i});
    }
    // Files of one folder together; a library's paths mostly come that way already.
    const auto byFolder = [](const Item &a, const Item &b) { return a.folder() < b.folder(); };
    // The linear check saves sorting when the paths already come grouped.
    if (!std::is_sorted(items.begin(), items.end(), byFolder))
        std::stable_sort(items.begin(), items.end(), byFolder);

    const int flags = links == Symlinks::Follow ? 0 : AT_SYMLINK_NOFOLLOW;
    FolderFd folder;
    // Points into items, which must not change size or order from here on.
    const Item *openFor = nullptr;
    bool opened = false;
    for (const Item &item : items) {
        // A folder that failed to open is remembered too, so its other files are skipped without
        // another attempt.
        if (!openFor || openFor->folder() != item.folder()) {
            openFor = &item;
            opened = folder.open(item.folder().toByteArray());
        }
        struct stat st {};
        if (!opened || ::fstatat(folder.get(), item.name(), &st, flags) != 0 || !S_ISREG(st.st_mode))
            continue;
        statuses[static_cast<size_t>(item.index)] = FileStatus{static_cast<qint64>(st.st_size), mtimeOf(st)};
    }
    return statuses;
}

std::optional<std::vector<FolderEntry>> ListFolderEntries(const QString &folder)
{
    const DirHandle dir(::opendir(native(folder).constData()));
    if (!dir)
        return std::nullopt;
    // This descriptor belongs to dir and must not be closed separately.
    const int fd = ::dirfd(dir.get());
    std::vector<FolderEntry> entries;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                return std::nullopt;
            break;
        }
        const char *name = entry->d_name;
        // Skips exactly "." and ".."; names such as ".cache" or "..." are kept.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        struct stat st {};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone since the listing
        FolderEntry item;
        item.name = FileSystemName::Decode(name);
        item.kind = entryKind(st.st_mode);
        item.size = static_cast<qint64>(st.st_size);
        item.mtimeNs = mtimeOf(st);
        item.device = static_cast<quint64>(st.st_dev);
        entries.push_back(std::move(item));
    }
    return entries;
}

bool SetModificationTime(const QString &path, qint64 mtimeNs)
{
    struct timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(mtimeNs / kNsPerSecond);
    times[1].tv_nsec = static_cast<long>(mtimeNs % kNsPerSecond);
    // Division truncates toward zero, so times before 1970 can leave a negative remainder, which
    // utimensat rejects. For -1500000000 the parts are -1 s and -500000000 ns, which become -2 s
    // and 500000000 ns.
    if (times[1].tv_nsec < 0) {
        times[1].tv_nsec += kNsPerSecond;
        times[1].tv_sec -= 1;
    }
    return ::utimensat(AT_FDCWD, native(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace FileSystem
