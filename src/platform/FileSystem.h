#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

class QFile;

// The plain file-system calls the program makes outside the player copy: sizes, identities,
// folder listings and renames. Paths are turned into the file system's own bytes with
// FileSystemName, so names that are not valid UTF-8 still work.
namespace FileSystem {

// How a symbolic link in a path's last place counts.
enum class Symlinks {
    Follow,  // a link to a regular file counts as that file (library entries may be links)
    Refuse,  // a link never counts (on the player, a link is no copy of a track)
};

// The size of the regular file at path; none when it is missing, cannot be reached, or is
// not a regular file (or, with Symlinks::Refuse, is a link).
std::optional<qint64> RegularFileSize(const QString &path, Symlinks links = Symlinks::Follow);

// A file is present when RegularFileSize answers. Never reports an error.
bool FileIsPresent(const QString &path, Symlinks links = Symlinks::Follow);

// Device and inode of what path leads to (links followed); none when it cannot be read.
std::optional<std::pair<quint64, quint64>> IdentityOf(const QString &path);

// 0 when the folder can be opened for listing, else the errno of the failure.
int FolderListError(const QString &folder);

// The visible (not starting with ".") folders and regular files of a folder, each list
// sorted by name. Links that lead to a folder or a regular file are listed apart, and only
// when listLinks is set. A folder that cannot be listed, or whose listing fails part way (a
// failing disk, a card pulled out), counts as empty and is not complete.
struct FolderListing {
    QStringList folders;
    QStringList files;
    QStringList linkedFolders;
    QStringList linkedFiles;
    // The folder was read to its end: a name missing from it is not in the folder.
    bool complete = false;
};
FolderListing ListFolder(const QString &folder, bool listLinks);

// The absolute path of what path leads to, with every link, "." and ".." resolved; none
// when it cannot be resolved (missing, a dangling link, no permission).
std::optional<QString> RealPath(const QString &path);

// Opens the file for reading and hands its descriptor to file, which closes it; false when
// it cannot be opened. A QFile made from the path could not open a name that is not UTF-8.
bool OpenForReading(const QString &path, QFile &file);

// Renames a file over another on the same file system, atomically; false on failure.
bool RenameFile(const QString &from, const QString &to);

// A regular file's size and modification time (nanoseconds since the epoch).
struct FileStatus {
    qint64 size = 0;
    qint64 mtimeNs = 0;
};

// The status of the regular file at path; none as for RegularFileSize.
std::optional<FileStatus> StatusOf(const QString &path, Symlinks links = Symlinks::Follow);

// The status of many regular files (none for those that are missing or not regular), in the
// order given. Files are asked for folder by folder, relative to the open folder, so a path
// is not walked again for every file in it.
std::vector<std::optional<FileStatus>> StatusOfFiles(const QStringList &paths,
                                                     Symlinks links = Symlinks::Follow);

// One entry of a folder as lstat sees it: links are never followed.
struct FolderEntry {
    enum class Kind { File, Folder, Link, Other };

    QString name;
    Kind kind = Kind::Other;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 device = 0;
};

// Every entry of a folder, hidden ones included, in no particular order, from one listing
// with one lstat per entry. Nothing when the folder cannot be listed or its listing fails
// part way (a failing disk, a card pulled out).
std::optional<std::vector<FolderEntry>> ListFolderEntries(const QString &folder);

// Sets a file's modification time, leaving its access time; never follows a link.
// False with errno set on failure.
bool SetModificationTime(const QString &path, qint64 mtimeNs);

} // namespace FileSystem
