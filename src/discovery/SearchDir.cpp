/*
 * Reports a listed folder tree through signals, calling listFiles for each folder between its
 * start and end events. Cancel raises a counter, and each search compares it with the value it
 * began with; searches under way therefore stop reporting files, while a later one starts from the
 * new value.
 */
#include "SearchDir.h"

#include <utility>

SearchDir::SearchDir(QObject *parent) : QObject(parent) {}

void SearchDir::Cancel()
{
    ++cancelEpoch_;
}

void SearchDir::listFiles(const QString &dir, const QString &code, quint64 epoch, FolderWalk &walk)
{
    if (cancelEpoch_ != epoch)
        return;
    const FileSystem::FolderListing listing = walk.TakeListing(dir);
    QStringList files;
    files.reserve(listing.files.size());
    for (const QString &name : listing.files)
        files << FolderWalk::Join(dir, name);
    for (const QString &name : listing.linkedFiles) {
        const std::optional<QString> real = walk.InsideRoot(FolderWalk::Join(dir, name));
        if (!real)
            continue;
        // A file in a folder of the search is reported there, by its own name.
        const qsizetype slash = real->lastIndexOf(QLatin1Char('/'));
        // For a target such as /a.mp3 the slash is at 0 and left(0) would be empty, so the root is
        // named outright.
        const QString folder = slash == 0 ? QStringLiteral("/") : real->left(slash);
        const bool hidden = real->at(slash + 1) == QLatin1Char('.');
        // A hidden target is kept, because its own folder's listing leaves out names starting with
        // a dot.
        if (walk.HasFolder(folder) && !hidden)
            continue;
        if (walk.TakeLinkedFile(*real))
            files << *real;
    }
    for (const QString &file : std::as_const(files)) {
        // Tested before every name: a cancel from an event handler stops the listing.
        if (cancelEpoch_ != epoch)
            return;
        emit File(code, file);
    }
}

void SearchDir::Search(const QString &root, const QString &code)
{
    FolderWalk walk(root, followSymlinks_);
    walk.List();
    Search(std::move(walk), code);
}

void SearchDir::Search(FolderWalk walk, const QString &code)
{
    const quint64 epoch = cancelEpoch_;
    dirCount_ = walk.folders().size();
    emit DirCount(dirCount_);
    const QStringList dirs = walk.folders();
    for (const QString &dir : dirs) {
        emit DirectoryStart(dir);
        listFiles(dir, code, epoch, walk);
        emit DirectoryEnd(dir);
    }
}
