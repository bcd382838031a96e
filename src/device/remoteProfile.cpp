/*
 * Stores audio and video extensions in two fixed tables, classifies an extension as a number and
 * builds file-dialog filters. The setters share one filling helper, and the support check is
 * ExtType with its code thrown away.
 */
#include "remoteProfile.h"

// Writes from slot 0 upward and leaves the remaining slots alone. A list that is too long returns
// false only after the table has been filled.
bool remoteProfile::fillSlots(std::array<QString, kExtSlots> &table, const QStringList &ExtArr)
{
    for (qsizetype i = 0; i < ExtArr.size(); ++i) {
        if (i >= kExtSlots)
            return false;
        table[static_cast<size_t>(i)] = ExtArr.at(i);
    }
    return true;
}

bool remoteProfile::SetVExtensions(const QStringList &ExtArr)
{
    return fillSlots(videoExt_, ExtArr);
}

bool remoteProfile::SetAExtensions(const QStringList &ExtArr)
{
    return fillSlots(audioExt_, ExtArr);
}

int remoteProfile::ExtType(const QString &vData, bool &IsSupported) const
{
    // Codes are 2 for unsupported, 1 for video and 0 for audio. The loop checks audio second and
    // never stops early, so an extension in slot 3 of both tables gives 0.
    int code = 2;
    IsSupported = false;
    for (size_t i = 0; i < kExtSlots; ++i) {
        if (videoExt_[i] == vData)
            code = 1;
        if (audioExt_[i] == vData)
            code = 0;
    }
    if (code != 2)
        IsSupported = true;
    return code;
}

bool remoteProfile::IsExtSupported(const QString &vData) const
{
    bool supported = false;
    ExtType(vData, supported);
    return supported;
}

QString remoteProfile::filterPair(const QString &label, const std::array<QString, kExtSlots> &table)
{
    QString list;
    for (const QString &ext : table) {
        if (!ext.isEmpty())
            list += QLatin1String(";*.") + ext;
    }
    // Removes the first separator, turning ";*.avi;*.wmv" into "*.avi;*.wmv".
    list.remove(0, 1);
    return label + QLatin1String(" (") + list + QLatin1String(")|") + list;
}

QString remoteProfile::VideoExt() const
{
    return filterPair(QStringLiteral("Video"), videoExt_);
}

QString remoteProfile::AudioExt() const
{
    return filterPair(QStringLiteral("Music"), audioExt_);
}
