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

struct DirCloser {
    void operator()(DIR *dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

QByteArray native(const QString &path)
{
    return FileSystemName::Encode(path);
}

std::optional<struct stat> statOf(const QByteArray &path, Symlinks links)
{
    struct stat st {};
    const int result = links == Symlinks::Follow ? ::stat(path.constData(), &st)
                                                 : ::lstat(path.constData(), &st);
    if (result != 0)
        return std::nullopt;
    return st;
}

// The kind of a directory entry, asking the file system only when readdir does not tell.
enum class Kind { Folder, File, LinkedFolder, LinkedFile, Other };

Kind kindOf(const QByteArray &path, unsigned char type, bool listLinks)
{
    if (type == DT_DIR)
        return Kind::Folder;
    if (type == DT_REG)
        return Kind::File;
    if (type == DT_LNK && !listLinks)
        return Kind::Other;
    if (type != DT_LNK && type != DT_UNKNOWN)
        return Kind::Other;
    struct stat own {};
    if (::lstat(path.constData(), &own) != 0)
        return Kind::Other;
    const bool link = S_ISLNK(own.st_mode);
    struct stat st = own;
    if (link && (!listLinks || ::stat(path.constData(), &st) != 0))
        return Kind::Other;
    if (S_ISDIR(st.st_mode))
        return link ? Kind::LinkedFolder : Kind::Folder;
    if (S_ISREG(st.st_mode))
        return link ? Kind::LinkedFile : Kind::File;
    return Kind::Other;
}

struct MallocFree {
    void operator()(char *p) const { std::free(p); }
};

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
    const QByteArray prefix = base.endsWith('/') ? base : base + '/';
    for (;;) {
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
        switch (kindOf(prefix + name, entry->d_type, listLinks)) {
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
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool RenameFile(const QString &from, const QString &to)
{
    return std::rename(native(from).constData(), native(to).constData()) == 0;
}

} // namespace FileSystem
