/*
 * Prepares a temporary data folder, settings and media files, then starts the main window on them.
 * The constructor makes the folders first, since the file writer does not create them, then the
 * media, then the profile, library and settings that refer to them. The library lists playable
 * tracks as well as entries for a video, an unsupported file and a file that is never made. Tests
 * call start() for the window and can read the library file back from disk.
 */
#include "StartedLibrary.h"

#include "AudioKit.h"
#include "WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

StartedLibrary::StartedLibrary()
{
    QDir(dir_.path()).mkpath(QStringLiteral("media"));
    QDir(dir_.path()).mkpath(QStringLiteral("home"));
    QDir(dir_.path()).mkpath(QStringLiteral("config"));
    // The data folder is written even when the media could not be made, so ready_ is what tells
    // whether the audio is there.
    ready_ = dir_.isValid() && makeFiles();
    writeDataFolder();
}

StartedLibrary::~StartedLibrary()
{
    // Members are destroyed after this body, so the window goes while the temporary folder and the
    // fake platform still exist.
    window_.reset();
}

QString StartedLibrary::mp3(int n) const
{
    return dir_.filePath(QStringLiteral("media/track%1.mp3").arg(n));
}

QString StartedLibrary::video() const { return dir_.filePath(QStringLiteral("media/clip.avi")); }
QString StartedLibrary::unsupported() const { return dir_.filePath(QStringLiteral("media/sound.ogg")); }
QString StartedLibrary::missing() const { return dir_.filePath(QStringLiteral("media/gone.mp3")); }

bool StartedLibrary::makeFiles()
{
    // Fields not named keep their defaults, here 44.1 kHz and two channels.
    for (int n = 1; n <= 3; ++n)
        if (!AudioKit::makeMp3(mp3(n), {.seconds = 1.5, .lameOptions = {"-b", "128", "-m", "j"}}))
            return false;
    // These two hold filler bytes, not real media; they differ from the tracks in extension and
    // content.
    return writeFile(video(), QByteArray(5000, 'v')) && writeFile(unsupported(), QByteArray(10, 'o'));
}

void StartedLibrary::writeDataFolder()
{
    const QString home = dir_.filePath(QStringLiteral("home"));
    writeFile(QDir(home).filePath(QStringLiteral("Profiles.txt")),
              "TST|Test player|\\MUSIC|mp3,wma||\\VIDEO|avi,mp4|\r\n");
    // The first two tracks have their numbers reversed, 02 before 01, so file order and album
    // order differ.
    const QStringList lines{
        QStringLiteral("DBVersion=2"),
        mp3(1) + QStringLiteral("|Pop|ABBA|ABBA|Arrival|1976|02|Dancing Queen|01|1"),
        mp3(2) + QStringLiteral("|Pop|ABBA|ABBA|Arrival|1976|01|When I Kissed the Teacher|01|2"),
        mp3(3) + QStringLiteral("|Rock|Beta Band|Steve Mason|Three EPs|1998|01|Dry the Rain|01|3"),
        video() + QStringLiteral("||||(Video)||00|clip.avi||4"),
        unsupported() + QStringLiteral("|Ambient|Unplayable|Nobody|U||01|Hum|01|5"),
        missing() + QStringLiteral("|Pop|Gone|Gone|Gone||01|Gone|01|6"),
    };
    // join() puts line ends between the lines; the added one ends the last line too.
    writeFile(QDir(home).filePath(QStringLiteral("Db.txt")), (lines.join("\r\n") + "\r\n").toUtf8());

    // The path must be set before the QSettings object is made. It holds for the whole process, so
    // later user settings in this format also land in the temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("config")));
    QSettings settings(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora"));
    // This has to match the first field of the line in Profiles.txt.
    settings.setValue(QStringLiteral("RemoteProfile"), QStringLiteral("TST"));
    settings.setValue(QStringLiteral("RemoteDrive"), QString());
    settings.sync();
}

QString StartedLibrary::dataFolder() const
{
    return dir_.filePath(QStringLiteral("home"));
}

MainWindow *StartedLibrary::start()
{
    window_ = std::make_unique<MainWindow>(dataFolder(), platform_.Services());
    // A refused startup and one not done within 30 seconds both destroy the window and return
    // null. Otherwise the fixture keeps ownership, and the pointer is good until the next start()
    // or the fixture's end.
    if (!window_->Startup())
        window_.reset();
    else if (!waitUntil([this] { return window_->StartupDone(); }, 30000))
        window_.reset();
    return window_.get();
}

QString StartedLibrary::dbText() const
{
    QFile file(QDir(dataFolder()).filePath(QStringLiteral("Db.txt")));
    // The file is opened without text mode, so the text keeps its carriage returns.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
