#include "DeviceProfile.h"

bool DeviceProfile::fillSlots(std::array<QString, kExtSlots> &table, const QStringList &ExtArr)
{
    for (qsizetype i = 0; i < ExtArr.size(); ++i) {
        if (i >= kExtSlots)
            return false;
        table[static_cast<size_t>(i)] = ExtArr.at(i);
    }
    return true;
}

bool DeviceProfile::SetVExtensions(const QStringList &ExtArr)
{
    return fillSlots(videoExt_, ExtArr);
}

bool DeviceProfile::SetAExtensions(const QStringList &ExtArr)
{
    return fillSlots(audioExt_, ExtArr);
}

MediaType DeviceProfile::ExtType(const QString &vData, bool &IsSupported) const
{
    MediaType type = MediaType::Unsupported;
    for (size_t i = 0; i < kExtSlots; ++i) {
        if (videoExt_[i] == vData)
            type = MediaType::Video;
        if (audioExt_[i] == vData)
            type = MediaType::Audio;
    }
    IsSupported = type != MediaType::Unsupported;
    return type;
}

bool DeviceProfile::IsExtSupported(const QString &vData) const
{
    bool supported = false;
    ExtType(vData, supported);
    return supported;
}

QString DeviceProfile::filterPair(const QString &label, const std::array<QString, kExtSlots> &table)
{
    QString list;
    for (const QString &ext : table) {
        if (!ext.isEmpty())
            list += QLatin1String(";*.") + ext;
    }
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
    while (drive.size() > 1 && drive.endsWith(QLatin1Char('/')))
        drive.chop(1);
    QString folder = profilePath;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return QString();
    }
    if (parts.isEmpty())
        return drive;
    return (drive == QLatin1String("/") ? QString() : drive) + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}
