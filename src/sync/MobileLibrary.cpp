#include "MobileLibrary.h"

#include "Bytes2Neat.h"
#include "RemoteDbFile.h"
#include "app/ProgramState.h"
#include "library/Tracks.h"
#include "platform/DriveType.h"
#include "platform/VolumeInfo.h"

#include <QFileInfo>

namespace {

const QString kDefaultFile = QStringLiteral("RemoteDb.txt");

// A file whose length can be read: one stat, no separate existence check.
bool fileIsPresent(const QString &path)
{
    return QFileInfo(path).isFile();
}

// Serials are decimal numbers; anything else never reaches a file name.
bool serialIsSafe(const QString &serial)
{
    if (serial.isEmpty() || serial.size() > 16)
        return false;
    for (qsizetype i = 0; i < serial.size(); ++i) {
        const QChar c = serial.at(i);
        if (!c.isDigit() && !(i == 0 && c == QLatin1Char('-')))
            return false;
    }
    return true;
}

} // namespace

MobileLibrary::MobileLibrary(Tracks &db, const PlayerVolume &volume, QObject *parent)
    : QObject(parent), db_(db), volume_(volume), askCardLibrary_([] { return false; })
{
}

QString MobileLibrary::CardFileName(const QString &serial)
{
    return serialIsSafe(serial) ? QLatin1String("RemoteDb-") + serial + QLatin1String(".txt")
                                : QString();
}

int MobileLibrary::RemoteDriveTypeOf(int driveTypeCode)
{
    switch (driveTypeCode) {
    case DriveRemovable:
        return RemoteRemovable;
    case DriveFixed:
        return RemoteFixed;
    case DriveRemote:
        return RemoteNetwork;
    case DriveCdRom:
        return RemoteCdRom;
    case DriveRamDisk:
        return RemoteRamDisk;
    default:
        return RemoteUndetermined;
    }
}

QString MobileLibrary::FileInUse() const
{
    const ProgramState &state = program();
    if (state.CardLibraryActive && !state.MobileLibraryFile.isEmpty())
        return dataFile(state.MobileLibraryFile);
    return dataFile(kDefaultFile);
}

void MobileLibrary::ReadRemoteDB(const QString &name)
{
    const QString path = dataFile(name.isEmpty() ? kDefaultFile : name);
    lastRead_ = path;
    QStringList lines;
    const RemoteDbFile::ReadStatus status = RemoteDbFile::Read(path, lines);
    if (status == RemoteDbFile::ReadStatus::Missing)
        return;
    remoteLib_.Clear();
    for (const QString &line : lines) {
        const TrackInfo *track = db_.ByFile(line);
        if (track && !remoteLib_.Contains(line) && fileIsPresent(line))
            remoteLib_.Add(line, track->Desc());
    }
    emit entriesChanged();
    UpdateRemoteSelection();
}

bool MobileLibrary::WriteRemoteDB()
{
    return RemoteDbFile::Write(FileInUse(), remoteLib_.Keys());
}

void MobileLibrary::OpenCardLibrary(const QString &serial)
{
    ProgramState &state = program();
    const QString name = CardFileName(serial);
    state.CardLibraryActive = false;
    if (name.isEmpty()) {
        ReadRemoteDB(QString());
        state.MobileLibraryFile.clear();
        return;
    }
    if (fileIsPresent(dataFile(name))) {
        state.CardLibraryActive = true;
        state.MobileLibraryFile = name;
        ReadRemoteDB(name);
        return;
    }
    if (askCardLibrary_()) {
        state.CardLibraryActive = true;
        state.MobileLibraryFile = name;
        remoteLib_.Clear();
        emit entriesChanged();
        RemoteDbFile::Write(dataFile(name), {});
        return;
    }
    state.MobileLibraryFile.clear();
    ReadRemoteDB(QString());
}

bool MobileLibrary::CheckRemoteSpace()
{
    ProgramState &state = program();
    const VolumeFigures figures = volume_.Figures(state.RemoteDrive);
    if (!figures.ok) {
        if (state.RemoteAvailable)
            ReadRemoteDB(QString());
        state.CardLibraryActive = false;
        state.RemoteAvailable = false;
        state.RemoteSerial.clear();
        state.MobileLibraryFile.clear();
        return false;
    }
    state.RemoteTotalSize = static_cast<double>(figures.totalBytes);
    state.RemoteFreeSpace = static_cast<double>(figures.freeBytes);
    state.RemoteDriveType = RemoteDriveTypeOf(figures.driveTypeCode);
    const QString &serial = figures.serial;
    if (serial != state.RemoteSerial)
        OpenCardLibrary(serial);
    state.RemoteSerial = serial;
    state.RemoteAvailable = true;
    return true;
}

double MobileLibrary::SelectionTotal() const
{
    double total = 0;
    for (const MobileEntry &entry : remoteLib_.Entries()) {
        if (const TrackInfo *track = db_.ByFile(entry.Key))
            total += static_cast<double>(track->SizeOnDisk());
    }
    return total;
}

void MobileLibrary::UpdateRemoteSelection()
{
    const ProgramState &state = program();
    const double total = SelectionTotal();
    statsText_ = QLatin1String("Total Selected: ") + Bytes2Neat(total) + QLatin1String(".\r\n");
    if (state.RemoteAvailable)
        statsText_ += QLatin1String("Available Space: ")
                      + Bytes2Neat(state.RemoteTotalSize - total) + QLatin1Char('.');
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
    UpdateRmtStats();
    const ProgramState &state = program();
    if (check_.ValidateStats(SelectionTotal(), state.RemoteTotalSize, state.RemoteAvailable, grew))
        emit selectionTooLarge();
}

bool MobileLibrary::Add(const QStringList &trackKeys)
{
    qsizetype added = 0;
    for (const QString &key : trackKeys) {
        const TrackInfo *track = db_.Item(key);
        if (track && remoteLib_.Add(track->FileName(), track->Desc()))
            ++added;
    }
    if (added > 0)
        emit entriesChanged();
    if (!WriteRemoteDB())
        return false;
    afterChange(added > 0);
    return true;
}

bool MobileLibrary::Remove(const QStringList &keys)
{
    if (remoteLib_.IsEmpty())
        return true;
    if (remoteLib_.Remove(keys) > 0)
        emit entriesChanged();
    if (!WriteRemoteDB())
        return false;
    afterChange(false);
    return true;
}

bool MobileLibrary::RemoveAll()
{
    remoteLib_.Clear();
    emit entriesChanged();
    if (!WriteRemoteDB())
        return false;
    afterChange(false);
    return true;
}

void MobileLibrary::LoadAtStartup()
{
    ProgramState &state = program();
    lastRead_.clear();
    UpdateRmtStats();
    QString name;
    const QString cardName = CardFileName(state.RemoteSerial);
    if (!cardName.isEmpty() && fileIsPresent(dataFile(cardName))) {
        state.CardLibraryActive = true;
        name = cardName;
    }
    state.MobileLibraryFile = name;
    // Identifying the card may have just read this very file; nothing changed since.
    if (lastRead_ != dataFile(name.isEmpty() ? kDefaultFile : name))
        ReadRemoteDB(name);
    UpdateRmtStats();
}

void MobileLibrary::ReloadDefault()
{
    // Re-read the file in use, so the list always shows what the next write stores.
    const ProgramState &state = program();
    ReadRemoteDB(state.CardLibraryActive ? state.MobileLibraryFile : QString());
    UpdateRmtStats();
}
