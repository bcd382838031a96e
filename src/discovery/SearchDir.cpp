#include "SearchDir.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

fs::path nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString nameOf(const fs::directory_entry &entry)
{
    return QFile::decodeName(QByteArray::fromStdString(entry.path().filename().string()));
}

bool isHidden(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

// Device and inode of a folder (following links); false when it cannot be read.
bool identityOf(const QString &path, std::pair<quint64, quint64> &id)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    id = {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
    return true;
}

} // namespace

// The folders already taken into the current search.
struct SearchDir::Visited {
    std::set<std::pair<quint64, quint64>> ids;
    // True the first time a folder is met.
    bool take(const QString &path)
    {
        std::pair<quint64, quint64> id;
        if (!identityOf(path, id))
            return false;
        return ids.insert(id).second;
    }
};

SearchDir::SearchDir(QObject *parent) : QObject(parent) {}

QString SearchDir::Join(const QString &path, const QString &name)
{
    return path.endsWith(QLatin1Char('/')) ? path + name : path + QLatin1Char('/') + name;
}

void SearchDir::Cancel()
{
    ++cancelEpoch_;
}

QStringList SearchDir::visibleNames(const QString &dir, EntryKind kind) const
{
    QStringList names;
    std::error_code error;
    fs::directory_iterator it(nativePath(dir), error);
    if (error)
        return names;  // a folder that cannot be listed counts as empty
    const auto matches = [kind](const fs::file_status &status) {
        return kind == EntryKind::Folder ? fs::is_directory(status) : fs::is_regular_file(status);
    };
    for (const fs::directory_entry &entry : it) {
        const QString name = nameOf(entry);
        if (isHidden(name))
            continue;
        std::error_code typeError;
        const fs::file_status own = entry.symlink_status(typeError);
        if (typeError)
            continue;
        bool wanted = matches(own);
        if (!wanted && fs::is_symlink(own) && followSymlinks_)
            wanted = matches(entry.status(typeError)) && !typeError;
        if (wanted)
            names << name;
    }
    std::sort(names.begin(), names.end());
    return names;
}

QStringList SearchDir::subfolderNames(const QString &path, Visited &visited) const
{
    const QStringList names = visibleNames(path, EntryKind::Folder);
    // Marked before any of them is entered, so a real folder wins over a link to it from
    // deeper down, and a link back up the tree is never followed.
    QStringList taken;
    for (const QString &name : names) {
        if (visited.take(Join(path, name)))
            taken << name;
    }
    return taken;
}

QStringList SearchDir::ListSubDirs(const QString &path)
{
    Visited visited;
    visited.take(path);
    QStringList dirs;
    struct Frame {
        QString path;
        QStringList children;
        qsizetype next = 0;
    };
    // An explicit stack: a very deep tree must not exhaust the call stack.
    std::vector<Frame> stack;
    stack.push_back({path, subfolderNames(path, visited)});
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next == top.children.size()) {
            stack.pop_back();
            if (yield_)
                yield_();
            continue;
        }
        const QString child = Join(top.path, top.children.at(top.next++));
        dirs << child;
        QStringList grandChildren = subfolderNames(child, visited);
        stack.push_back({child, std::move(grandChildren)});
    }
    return dirs;
}

void SearchDir::listFiles(const QString &dir, const QString &rCode, quint64 epoch)
{
    if (cancelEpoch_ != epoch)
        return;
    const QStringList names = visibleNames(dir, EntryKind::File);
    for (const QString &name : names) {
        // Tested before every name: a cancel from an event handler stops the listing.
        if (cancelEpoch_ != epoch)
            return;
        emit File(rCode, Join(dir, name));
    }
}

void SearchDir::Search(const QString &dr, const QString &rCode)
{
    const quint64 epoch = cancelEpoch_;
    QStringList dirs = ListSubDirs(dr);
    dirs << dr;
    dirCount_ = dirs.size();
    emit DirCount(dirCount_);
    for (const QString &dir : std::as_const(dirs)) {
        emit DirectoryStart(dir);
        listFiles(dir, rCode, epoch);
        emit DirectoryEnd(dir);
    }
}
