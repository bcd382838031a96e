/*
 * Keeps a player's extensions in two fixed tables and answers media-type and file-dialog questions
 * from them. Both setters fill their table through one shared helper, and the queries only read.
 * Building a folder path on the mounted player uses neither table, so it needs no instance.
 */
#include "DeviceProfile.h"

// Slots past the end of a shorter list keep their old text, and on failure the slots of the table
// are already overwritten.
bool DeviceProfile::fillSlots(std::array<QString, kExtSlots> &table, const QStringList &extensions)
{
    for (qsizetype i = 0; i < extensions.size(); ++i) {
        if (i >= kExtSlots)
            return false;
        table[static_cast<size_t>(i)] = extensions.at(i);
    }
    return true;
}

bool DeviceProfile::SetVExtensions(const QStringList &extensions)
{
    return fillSlots(videoExt_, extensions);
}

bool DeviceProfile::SetAExtensions(const QStringList &extensions)
{
    return fillSlots(audioExt_, extensions);
}

MediaType DeviceProfile::ExtType(const QString &extension, bool &supported) const
{
    MediaType type = MediaType::Unsupported;
    // Runs through all slots without an early exit, so later matches override: video in slot 2 and
    // audio in slot 5 gives Audio, the reverse gives Video.
    for (size_t i = 0; i < kExtSlots; ++i) {
        if (videoExt_[i] == extension)
            type = MediaType::Video;
        if (audioExt_[i] == extension)
            type = MediaType::Audio;
    }
    supported = type != MediaType::Unsupported;
    return type;
}

bool DeviceProfile::IsExtSupported(const QString &extension) const
{
    bool supported = false;
    ExtType(extension, supported);
    return supported;
}

QString DeviceProfile::filterPair(const QString &label, const std::array<QString, kExtSlots> &table)
{
    QString list;
    for (const QString &ext : table) {
        if (!ext.isEmpty())
            list += QLatin1String(";*.") + ext;
    }
    // Drops the leading semicolon: ";*.mp3;*.wma" becomes "*.mp3;*.wma". An empty list stays
    // empty, giving "Music ()|".
    list.remove(0, 1);
    return label + QLatin1String(" (") + list + QLatin1String(")|") + list;
}

QString DeviceProfile::VideoExt() const
{
    return filterPair(QStringLiteral("Video"), videoExt_);
}

QString DeviceProfile::AudioExt() const
{
    return filterPair(QStringLiteral("Music"), audioExt_);
}

QString DeviceProfile::PlayerFolder(const QString &remoteDrive, const QString &profilePath)
{
    if (remoteDrive.isEmpty())
        return QString();
    QString drive = remoteDrive;
    // Stops at one character so that a root of "/" survives.
    while (drive.size() > 1 && drive.endsWith(QLatin1Char('/')))
        drive.chop(1);
    QString folder = profilePath;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Skipping empty parts absorbs leading, doubled and trailing separators: "\MUSIC\\Pop\" yields
    // MUSIC and Pop.
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return QString();
    }
    if (parts.isEmpty())
        return drive;
    // A root of "/" is left out of the join, giving "/MUSIC" and not "//MUSIC".
    return (drive == QLatin1String("/") ? QString() : drive) + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}
