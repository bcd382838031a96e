#include "ScanCommand.h"

#include "CliSession.h"
#include "discovery/FileTagSource.h"
#include "discovery/MediaScanner.h"
#include "library/LibraryProgress.h"

#include <QFileInfo>

int runScanCommand(CliContext &context, const QStringList &args)
{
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
    const QString error = session.Load();
    if (!error.isEmpty())
        return cliFail(error);
    if (!session.HasProfile())
        return cliFail(QStringLiteral("scan: no device profile chosen (use --profile KEY)"));

    FileTagSource tags;
    NullLibraryProgress progress;
    MediaScanner scanner(session.db(), session.database(), session.views(), progress, tags,
                         session.profile(), session.core().settings.FixNames,
                         session.core().DataFile(QStringLiteral("MediaFolders.txt")), {});
    if (folders.isEmpty()) {
        scanner.ReadMediaFolders();
    } else {
        for (const QString &folder : std::as_const(folders))
            scanner.QueueFolder(folder);
        scanner.ProcessFolderQueue();
    }
    if (session.database().NeedsWrite() && !session.database().WriteDatabase(session.db()))
        return cliFail(QStringLiteral("scan: cannot write %1").arg(session.database().path()));
    cliOut(QStringLiteral("scanned %1 files, added %2 entries, library holds %3 entries")
               .arg(scanner.filesSeen())
               .arg(scanner.entriesAdded())
               .arg(session.db().Count()));
    return ExitOk;
}
