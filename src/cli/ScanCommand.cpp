/*
 * Runs a scan from start to end: it checks the folders, lists their trees while the library loads,
 * lets the scanner work through the listings, then prunes and saves the library. The listings
 * serve twice, as the scanner's input and as proof for the prune of which files exist.
 */
#include "ScanCommand.h"

#include "CliSession.h"
#include "discovery/FileTagSource.h"
#include "discovery/FolderListJob.h"
#include "discovery/FolderWalk.h"
#include "discovery/ListedFiles.h"
#include "discovery/MediaScanner.h"
#include "library/LibraryProgress.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

int runScanCommand(CliContext &context, const QStringList &args)
{
    // Every argument is checked before the session opens, so a bad one stops the command before
    // the library is read.
    QStringList folders;
    for (const QString &arg : args) {
        if (arg.startsWith(QLatin1String("--")))
            return cliUsage(QStringLiteral("scan: unknown option '%1'").arg(arg));
        const QFileInfo info(arg);
        if (!info.isDir())
            return cliFail(QStringLiteral("scan: not a folder: %1").arg(arg));
        folders << info.absoluteFilePath();
    }

    CliSession session(context);
    const QString dataFolder = session.DataFolderPath();
    const MediaFoldersFile mediaFolders(QDir(dataFolder).filePath(QStringLiteral("MediaFolders.txt")));
    // Folders named by the user win; the media folders file is used only when none are named and
    // there is a data folder.
    const QStringList roots = !folders.isEmpty() || dataFolder.isEmpty()
                                  ? folders
                                  : MediaScanner::UsableFolders(mediaFolders);
    // The trees are listed while the library loads: one waits on the disk, the other mostly
    // not. The listings then tell the check of the library which files are still there.
    FolderListJob listing(roots);
    listing.Start();
    const QString error = session.Read();
    // Finished before the error is looked at, so the early returns below leave no listing at work.
    listing.RunToEnd();
    std::vector<FolderWalk> walks = listing.TakeWalks();
    if (!error.isEmpty())
        return cliFail(error);
    if (!session.HasProfile())
        return cliFail(QStringLiteral("scan: no device profile chosen (use --profile KEY)"));

    ListedFiles listed;
    // Must be filled before the walks are moved into the scanner.
    for (const FolderWalk &walk : walks)
        listed.Add(walk);
    FileTagSource tags;
    NullLibraryProgress progress;
    MediaScanner scanner(session.db(), progress, tags, session.profile(), session.core().settings.FixNames,
                         mediaFolders.path());
    scanner.UseListed(std::move(walks));
    for (const QString &root : roots)
        scanner.QueueFolder(root);
    scanner.RunQueueToEnd();
    // Runs after the queue, so the check covers the entries just added too.
    session.Prune([&listed](const QString &path) { return listed.Holds(path); });
    // Prune saves the library itself when its check calls for it; this saves what is still
    // unwritten.
    if (session.db().NeedsWrite() && !session.db().WriteDatabase())
        return cliFail(QStringLiteral("scan: cannot write %1").arg(session.db().DatabasePath()));
    cliOut(QStringLiteral("scanned %1 files, added %2 entries, library holds %3 entries")
               .arg(scanner.filesSeen())
               .arg(scanner.entriesAdded())
               .arg(session.db().Count()));
    return ExitOk;
}
