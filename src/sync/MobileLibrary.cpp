/*
 * Keeps the list of tracks picked for the player in step with the file that stores it, and
 * switches both when a card with another serial turns up. A change ends a running add, edits the
 * list, announces it, writes the file in use, then checks the volume and shows the new totals. The
 * volume check can itself replace the list through OpenCardLibrary, so sizes taken before it may
 * no longer fit. Adds work in a job on a snapshot of the list and hand their entries back by
 * signal; the counter adds_ tells a current job's signals from an outdated one's.
 */
#include "MobileLibrary.h"

#include "MobileAddJob.h"
#include "RemoteDbFile.h"
#include "device/ActiveProfile.h"
#include "library/NumberFormat.h"
#include "library/LibraryStore.h"
#include "platform/FileSystem.h"
#include "platform/VolumeInfo.h"

#include <QDir>

namespace {

const QString kDefaultFile = QStringLiteral("RemoteDb.txt");

// Serials are decimal numbers; anything else never reaches a file name. 0 is no identity
// (and the "identify again" marker): it never names a card library either.
bool serialIsSafe(const QString &serial)
{
    // A minus sign is accepted in front only, and one digit from 1 to 9 must occur: "-52" passes,
    // while "-", "-0", "000" and "5-2" do not.
    if (serial.isEmpty() || serial.size() > 16)
        return false;
    bool nonZero = false;
    for (qsizetype i = 0; i < serial.size(); ++i) {
        const QChar c = serial.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(i == 0 && c == QLatin1Char('-')))
            return false;
        nonZero = nonZero || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
    }
    return nonZero;
}

} // namespace

// Until SetCardQuestion is called the answer is no, so a card without a library file of its own
// uses the default one.
MobileLibrary::MobileLibrary(const LibraryStore &db, const ActiveProfile &profile, const PlayerVolume &volume,
                             QString dataFolder, QObject *parent)
    : QObject(parent), db_(db), profile_(profile), volume_(volume),
      dataFolder_(std::move(dataFolder)), askCardLibrary_([] { return false; })
{
}

QString MobileLibrary::dataFile(const QString &name) const
{
    return QDir(dataFolder_).filePath(name);
}

// Defined here because the header only declares MobileAddJob, and destroying the unique_ptr needs
// the complete type.
MobileLibrary::~MobileLibrary() = default;

void MobileLibrary::SetClusterSize(qint64 clusterSize)
{
    // Zero or a negative size, as from a volume that gives no figure, becomes the default, so the
    // sizes on disk are always worked out with a positive unit.
    player_.ClusterSize = clusterSize > 0 ? clusterSize : PlayerStatus::kDefaultClusterSize;
}

void MobileLibrary::SetSpace(double totalSize, double freeSpace)
{
    player_.RemoteTotalSize = totalSize;
    player_.RemoteFreeSpace = freeSpace;
}

void MobileLibrary::ForgetCard()
{
    // While the card question is open, the answer decides first.
    if (asking_) {
        // Setting the serial here would be lost, as checkRemoteSpaceOnce stores the one it read
        // after the answer. Instead CheckRemoteSpace resets it after that pass, and
        // refreshPending_ makes it go round once more to identify the card.
        forgetPending_ = true;
        refreshPending_ = true;
        return;
    }
    player_.RemoteSerial = QStringLiteral("0");
}

// Serial "1234" gives "RemoteDb-1234.txt". An empty result means that the card cannot have a
// library of its own, and callers fall back to the default file.
QString MobileLibrary::CardFileName(const QString &serial)
{
    return serialIsSafe(serial) ? QLatin1String("RemoteDb-") + serial + QLatin1String(".txt")
                                : QString();
}

QString MobileLibrary::FileInUse() const
{
    if (player_.CardLibraryActive && !player_.MobileLibraryFile.isEmpty())
        return dataFile(player_.MobileLibraryFile);
    return dataFile(kDefaultFile);
}

void MobileLibrary::ReadRemoteDB(const QString &name)
{
    readRemoteDB(name);
}

bool MobileLibrary::readRemoteDB(const QString &name)
{
    const QString path = dataFile(name.isEmpty() ? kDefaultFile : name);
    // Noted even when the file turns out to be missing; LoadAtStartup compares it to avoid a
    // second read.
    lastRead_ = path;
    QStringList lines;
    const RemoteDbFile::ReadStatus status = RemoteDbFile::Read(path, lines);
    if (status == RemoteDbFile::ReadStatus::Missing)
        return false;
    // Done only once the file is known to exist: a missing one leaves the list, and an add still
    // filling it, alone.
    stopAdding();
    remoteLib_.Clear();
    remoteLib_.Reserve(lines.size());
    // Only lines naming a library track whose file is on disk are kept.
    std::vector<const TrackInfo *> tracks;
    tracks.reserve(static_cast<size_t>(lines.size()));
    QStringList known;
    known.reserve(lines.size());
    for (const QString &line : lines) {
        tracks.push_back(db_.ByFile(line));
        // A line without a track keeps an empty slot, so that index i means the same line in
        // lines, tracks and present.
        known.append(tracks.back() ? line : QString());
    }
    // When the library was just checked, every slot gets a status without asking the disk; lines
    // without a track are still dropped below by the null test.
    const std::vector<std::optional<FileSystem::FileStatus>> present =
        libraryJustChecked_ ? std::vector<std::optional<FileSystem::FileStatus>>(tracks.size(), FileSystem::FileStatus{})
                            : FileSystem::StatusOfFiles(known);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TrackInfo *track = tracks[static_cast<size_t>(i)];
        if (track && present[static_cast<size_t>(i)] && !remoteLib_.Contains(lines.at(i)))
            remoteLib_.Add(lines.at(i), entryText(*track));
    }
    emit entriesChanged();
    UpdateRemoteSelection();
    return true;
}

QString MobileLibrary::entryText(const TrackInfo &track) const
{
    return entryTexts_ ? track.Desc() : QString();
}

bool MobileLibrary::WriteRemoteDB()
{
    return RemoteDbFile::Write(FileInUse(), remoteLib_.Keys());
}

void MobileLibrary::OpenCardLibrary(const QString &serial)
{
    PlayerStatus &state = player_;
    const QString name = CardFileName(serial);
    state.CardLibraryActive = false;
    if (name.isEmpty()) {
        ReadRemoteDB(QString());
        state.MobileLibraryFile.clear();
        return;
    }
    if (FileSystem::FileIsPresent(dataFile(name))) {
        state.CardLibraryActive = true;
        state.MobileLibraryFile = name;
        ReadRemoteDB(name);
        return;
    }
    asking_ = true;
    const bool create = askCardLibrary_();
    asking_ = false;
    if (create) {
        state.CardLibraryActive = true;
        state.MobileLibraryFile = name;
        stopAdding();
        remoteLib_.Clear();
        emit entriesChanged();
        if (!readOnly_)
            RemoteDbFile::Write(dataFile(name), {});
        return;
    }
    // After a no the caller still stores this serial, so the question does not come back at each
    // refresh, only once another serial is seen or ForgetCard is called.
    state.MobileLibraryFile.clear();
    ReadRemoteDB(QString());
}

bool MobileLibrary::CheckRemoteSpace()
{
    // A mount-table change while the card question is open (the question runs the event
    // loop) would ask again and again: it is applied once the question is answered.
    if (asking_) {
        refreshPending_ = true;
        return player_.RemoteAvailable;
    }
    bool available = false;
    // A pass repeats while something asked for a refresh during it, which happens when the card
    // question is open. The flag is cleared before the pass, so a request made during it is kept.
    do {
        refreshPending_ = false;
        available = checkRemoteSpaceOnce();
        if (forgetPending_) {
            forgetPending_ = false;
            player_.RemoteSerial = QStringLiteral("0");
        }
    } while (refreshPending_);
    return available;
}

bool MobileLibrary::checkRemoteSpaceOnce()
{
    PlayerStatus &state = player_;
    const VolumeFigures figures = volume_.Figures(profile_.RemoteDrive());
    if (!figures.ok) {
        // Only the step from available to unavailable loads the default list; further checks
        // without a player leave the list as it is.
        if (state.RemoteAvailable)
            ReadRemoteDB(QString());
        state.CardLibraryActive = false;
        state.RemoteAvailable = false;
        // With no serial kept, the same card is identified anew when it comes back.
        state.RemoteSerial.clear();
        state.MobileLibraryFile.clear();
        return false;
    }
    // Stored before OpenCardLibrary, because reading a list there also shows the label, which is
    // worked out from these figures.
    state.RemoteTotalSize = static_cast<double>(figures.totalBytes);
    state.RemoteFreeSpace = static_cast<double>(figures.freeBytes);
    state.RemoteDriveType = figures.driveType;
    const QString &serial = figures.serial;
    if (serial != state.RemoteSerial)
        OpenCardLibrary(serial);
    state.RemoteSerial = serial;
    state.RemoteAvailable = true;
    return true;
}

double MobileLibrary::SelectionTotal() const
{
    return selectionSize().total;
}

// Entries whose track has left the library count as nothing. One file whose size has not been
// asked yet makes the whole figure unknown.
MobileLibrary::SelectionSize MobileLibrary::selectionSize() const
{
    SelectionSize size;
    for (const MobileEntry &entry : remoteLib_.Entries()) {
        if (const TrackInfo *track = db_.ByFile(entry.Key)) {
            size.total += static_cast<double>(track->SizeOnDisk(player_.ClusterSize));
            size.known = size.known && track->FileSize != TrackInfo::kSizeNotAsked;
        }
    }
    return size;
}

void MobileLibrary::UpdateRemoteSelection()
{
    showSelection(selectionSize());
}

void MobileLibrary::showSelection(const SelectionSize &size)
{
    const PlayerStatus &state = player_;
    const double total = selectionTotal_ = size.total;
    // At start-up the files are asked their sizes after the list is read: no figure until then
    // rather than a wrong one.
    if (!size.known) {
        statsText_.clear();
        emit statsChanged(statsText_);
        return;
    }
    // The space shown is the volume's total size less the selection, not its present free space:
    // 1000 bytes in all with 300 selected gives 700, however full the card is.
    statsText_ = QLatin1String("Total Selected: ") + NumberFormat::ByteCount(total) + QLatin1String(".\r\n");
    if (state.RemoteAvailable)
        statsText_ += QLatin1String("Available Space: ")
                      + NumberFormat::ByteCount(state.RemoteTotalSize - total) + QLatin1Char('.');
    else
        statsText_ += QLatin1String("Remote Drive is Unavailable!");
    emit statsChanged(statsText_);
}

void MobileLibrary::UpdateRmtStats()
{
    CheckRemoteSpace();
    UpdateRemoteSelection();
}

void MobileLibrary::afterChange(bool grew)
{
    CheckRemoteSpace();
    afterChange(grew, selectionSize());
}

// The space check is made first: it may find another card and switch the list, whose size is
// then worked out anew.
void MobileLibrary::afterChange(bool grew, const SelectionSize &size)
{
    showSelection(size);
    const PlayerStatus &state = player_;
    if (check_.ValidateStats(selectionTotal_, state.RemoteTotalSize, state.RemoteAvailable, grew))
        emit selectionTooLarge();
}

std::unique_ptr<MobileAddJob> MobileLibrary::makeAddJob(const QStringList &trackKeys)
{
    stopAdding();
    // The job gets its own copy of the keys, the target file and the cluster size, so it does not
    // depend on members that may change while it runs.
    MobileAddJob::Request request;
    request.trackKeys = trackKeys;
    request.listed = remoteLib_.KeySet();
    request.listedInOrder = remoteLib_.Keys();
    request.file = FileInUse();
    request.clusterSize = player_.ClusterSize;
    request.texts = entryTexts_;
    auto job = std::make_unique<MobileAddJob>(db_, std::move(request));
    const quint64 add = ++adds_;
    connect(job.get(), &MobileAddJob::EntriesFound, this, [this, add](const std::vector<MobileEntry> &entries) {
        if (add != adds_)
            return;
        for (const MobileEntry &entry : entries)
            remoteLib_.Add(entry.Key, entry.Text);
    });
    return job;
}

void MobileLibrary::StartAdd(const QStringList &trackKeys)
{
    addJob_ = makeAddJob(trackKeys);
    const quint64 add = adds_;
    connect(addJob_.get(), &Job::Finished, this, [this, add] {
        if (add != adds_ || !addJob_)
            return;
        // Deleted once its own signal has been delivered.
        MobileAddJob *job = addJob_.release();
        finishAdd(*job);
        job->deleteLater();
    });
    addJob_->Start();
}

bool MobileLibrary::Add(const QStringList &trackKeys)
{
    // The job stays out of addJob_, so Adding() remains false and stopAdding has nothing to stop
    // here.
    const std::unique_ptr<MobileAddJob> job = makeAddJob(trackKeys);
    job->RunToEnd();
    finishAdd(*job);
    return job->Written();
}

void MobileLibrary::finishAdd(MobileAddJob &job)
{
    const bool grew = job.Added() > 0;
    if (grew)
        emit entriesChanged();
    if (job.Written()) {
        const qsizetype before = remoteLib_.Count();
        const QString file = FileInUse();
        CheckRemoteSpace();
        // Another card's list may have come in meanwhile: its size is worked out anew.
        const bool same = file == FileInUse() && before == remoteLib_.Count();
        afterChange(grew, same ? SelectionSize{job.SelectionTotal(), job.SizeKnown()} : selectionSize());
    }
    emit addFinished(job.Written());
}

// A change of the list while an add runs ends the add; what it found so far stays listed.
void MobileLibrary::stopAdding()
{
    if (!addJob_)
        return;
    // Raised before the wait, so that entries or a Finished signal of this job arriving later no
    // longer match and are ignored.
    ++adds_;
    const std::unique_ptr<MobileAddJob> job = std::move(addJob_);
    job->StopAndWait();
    emit addFinished(true);
}

bool MobileLibrary::Remove(const QStringList &keys)
{
    stopAdding();
    if (remoteLib_.IsEmpty())
        return true;
    if (remoteLib_.Remove(keys) > 0)
        emit entriesChanged();
    // The write comes before afterChange, whose space check may switch to another card's file; the
    // edited list must reach the file it belongs to first.
    if (!WriteRemoteDB())
        return false;
    afterChange(false);
    return true;
}

bool MobileLibrary::RemoveAll()
{
    stopAdding();
    remoteLib_.Clear();
    emit entriesChanged();
    if (!WriteRemoteDB())
        return false;
    afterChange(false);
    return true;
}

void MobileLibrary::LoadAtStartup()
{
    PlayerStatus &state = player_;
    SetClusterSize(volume_.ClusterSizeOf(profile_.RemoteDrive()));
    // Cleared so that the comparison below sees only a read made by this space check. Without a
    // player nothing is read there, and the default file is loaded at the end.
    lastRead_.clear();
    CheckRemoteSpace();
    QString name;
    const QString cardName = CardFileName(state.RemoteSerial);
    if (!cardName.isEmpty() && FileSystem::FileIsPresent(dataFile(cardName))) {
        state.CardLibraryActive = true;
        name = cardName;
    }
    state.MobileLibraryFile = name;
    // Identifying the card may have just read this very file; nothing changed since. Reading
    // shows the selection's total; so does the refresh otherwise.
    if (lastRead_ == dataFile(name.isEmpty() ? kDefaultFile : name) || !readRemoteDB(name))
        UpdateRemoteSelection();
}

void MobileLibrary::ReloadDefault()
{
    // Re-read the file in use, so the list always shows what the next write stores.
    const PlayerStatus &state = player_;
    ReadRemoteDB(state.CardLibraryActive ? state.MobileLibraryFile : QString());
    UpdateRmtStats();
}
