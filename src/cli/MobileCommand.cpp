/*
 * Checks the action and its paths, loads the session and the mobile library, then lists the
 * library or changes it. Paths from the command line become absolute ones, which serve as keys,
 * and a change is handed to the library in one call after its paths were checked. The sync command
 * shares the opening step and the line printer.
 */
#include "MobileCommand.h"

#include "CliSession.h"
#include "device/ActiveProfile.h"
#include "platform/VolumeInfo.h"
#include "sync/MobileLibrary.h"
#include "sync/SelectionCheck.h"

#include <QFileInfo>

namespace {

const QString kUsage = QStringLiteral("mobile: use add PATH..., all, remove PATH..., clear or list");

// The library keys of the named files; the first path that is not a library entry is
// reported in `unknown`.
QStringList trackKeys(const LibraryStore &db, const QStringList &paths, QString &unknown)
{
    QStringList keys;
    for (const QString &path : paths) {
        // The lookup uses the absolute path, so a relative argument is resolved against the
        // current folder.
        const TrackInfo *track = db.ByFile(QFileInfo(path).absoluteFilePath());
        if (!track) {
            // One path that fails drops the keys gathered so far, so no part of the list is added.
            unknown = path;
            return {};
        }
        keys.append(track->Key);
    }
    return keys;
}

// What "Add All >>" selects: every entry the track view can show (audio and video).
QStringList allTrackKeys(const LibraryStore &db, const ActiveProfile &profile)
{
    QStringList keys;
    for (const TrackInfo &track : db) {
        if (profile.TypeOf(track) != MediaType::Unsupported)
            keys.append(track.Key);
    }
    return keys;
}

int changeSelection(const QString &action, const QStringList &paths, CliSession &session,
                    MobileLibrary &mobile)
{
    bool tooLarge = false;
    // The signal is only noted here; its notice is printed last, after the write has been checked
    // and the totals shown.
    QObject::connect(&mobile, &MobileLibrary::selectionTooLarge, [&tooLarge] { tooLarge = true; });
    bool written = false;
    QString unknown;
    if (action == QLatin1String("add")) {
        const QStringList keys = trackKeys(session.db(), paths, unknown);
        if (!unknown.isEmpty())
            return cliFail(QStringLiteral("mobile: not in the library: %1").arg(unknown));
        written = mobile.Add(keys);
    } else if (action == QLatin1String("all")) {
        written = mobile.Add(allTrackKeys(session.db(), session.profile()));
    } else if (action == QLatin1String("remove")) {
        QStringList keys;
        for (const QString &path : paths) {
            const QString key = QFileInfo(path).absoluteFilePath();
            // Looked up in the mobile library, not the main one. Remove is called only after the
            // loop, so an unknown path leaves the selection as it was.
            if (!mobile.RemoteLib().Contains(key))
                return cliFail(QStringLiteral("mobile: not in the mobile library: %1").arg(path));
            keys.append(key);
        }
        written = mobile.Remove(keys);
    } else {
        // Only "clear" is left here: runMobileCommand has refused unknown actions and handles
        // "list" itself.
        written = mobile.RemoveAll();
    }
    if (!written)
        return cliFail(QStringLiteral("mobile: cannot write %1").arg(mobile.FileInUse()));
    printLines(mobile.StatsText());
    if (tooLarge)
        cliOut(SelectionCheck::Message);
    return ExitOk;
}

} // namespace

void printLines(const QString &text)
{
    // Empty parts are kept, so blank lines inside a text survive: "a", an empty line and "b" print
    // as three lines.
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        cliOut(line);
}

// Call it once the session has pruned the library, because the library is declared as checked
// below.
std::unique_ptr<MobileLibrary> openMobileLibrary(const CliContext &context, CliSession &session,
                                                 const PlayerVolume &volume, bool readOnly)
{
    auto mobile = std::make_unique<MobileLibrary>(session.db(), session.profile(), volume,
                                                  session.core().DataFolder());
    mobile->SetReadOnly(readOnly);
    // The session's start-up has just pruned the library of entries whose file is gone.
    mobile->SetLibraryJustChecked(true);
    mobile->SetEntryTexts(false);
    // Copied into the callback, which then does not depend on how long the context lives.
    const bool answer = context.cardLibrary;
    mobile->SetCardQuestion([answer] { return answer; });
    // Comes last, as the settings above have to be in place when loading starts.
    mobile->LoadAtStartup();
    return mobile;
}

int runMobileCommand(CliContext &context, const QStringList &args)
{
    if (args.isEmpty())
        return cliUsage(kUsage);
    const QString action = args.first();
    const QStringList paths = args.mid(1);
    const bool takesPaths = action == QLatin1String("add") || action == QLatin1String("remove");
    const bool bare = action == QLatin1String("all") || action == QLatin1String("clear")
                      || action == QLatin1String("list");
    // Refuses an unknown action, "add" without a path and "list" with one, before any session is
    // opened.
    if ((!takesPaths && !bare) || (takesPaths && paths.isEmpty()) || (bare && !paths.isEmpty()))
        return cliUsage(kUsage);

    CliSession session(context);
    const QString error = session.Load();
    if (!error.isEmpty())
        return cliFail(error);
    const PlayerVolume volume(context.platform, session.core().DataFolder());
    // Declared after the session and the volume, so it is destroyed before them.
    const std::unique_ptr<MobileLibrary> mobile = openMobileLibrary(context, session, volume);

    if (action == QLatin1String("list")) {
        for (const MobileEntry &entry : mobile->RemoteLib().Entries())
            cliOut(entry.Key);
        return ExitOk;
    }
    return changeSelection(action, paths, session, *mobile);
}
