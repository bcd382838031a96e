#include "SearchDir.h"

#include "platform/FileSystem.h"

#include <set>
#include <utility>
#include <vector>

// The folders already taken into the current search.
struct SearchDir::Visited {
    std::set<std::pair<quint64, quint64>> ids;
    // True the first time a folder is met.
    bool take(const QString &path)
    {
        const auto id = FileSystem::IdentityOf(path);
        return id && ids.insert(*id).second;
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

QStringList SearchDir::subfolderNames(const QString &path, Visited &visited) const
{
    const QStringList names = FileSystem::ListFolder(path, followSymlinks_).folders;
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
    const QStringList names = FileSystem::ListFolder(dir, followSymlinks_).files;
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
