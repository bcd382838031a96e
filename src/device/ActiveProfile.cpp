/*
 * Holds the current profile and the player's mount point, and answers from them how a file is to
 * be treated. Both setters recompute the target folders, so they may be called in either order.
 * The type and conversion questions share ConversionOfExtension, so a file counted as audio only
 * because it can be converted also gets a target.
 */
#include "ActiveProfile.h"

#include "formats/AudioFormat.h"
#include "library/TrackInfo.h"

void ActiveProfile::SetProfile(const DeviceProfile &profile)
{
    profile_ = profile;
    audioFilter_ = profile.AudioExt();
    videoFilter_ = profile.VideoExt();
    updateTargets();
}

void ActiveProfile::SetRemoteDrive(const QString &mountPoint)
{
    remoteDrive_ = mountPoint;
    updateTargets();
}

void ActiveProfile::updateTargets()
{
    // The mount point is already stored; SetProfile computes the folders later.
    if (!profile_)
        return;
    audioTargetPath_ = DeviceProfile::PlayerFolder(remoteDrive_, profile_->AudioPath);
    videoTargetPath_ = DeviceProfile::PlayerFolder(remoteDrive_, profile_->VideoPath);
}

QString ActiveProfile::Key() const
{
    return profile_ ? profile_->Key : QString();
}

MediaType ActiveProfile::TypeOfExtension(const QString &ext) const
{
    if (!profile_)
        return MediaType::Unsupported;
    bool supported = false;
    const MediaType type = profile_->ExtType(ext, supported);
    if (type == MediaType::Unsupported && ConversionOfExtension(ext))
        return MediaType::Audio;
    return type;
}

std::optional<ConversionTarget> ActiveProfile::Target() const
{
    if (!profile_)
        return std::nullopt;
    for (const QString &ext : profile_->audioExtensions()) {
        // The first non-empty entry decides, even when it gives no target; later ones are not
        // tried.
        if (!ext.isEmpty())
            return ConversionTargetOfExtension(ext.toLower());
    }
    return std::nullopt;
}

std::optional<ConversionTarget> ActiveProfile::ConversionOfExtension(const QString &ext) const
{
    // A format the profile already plays is left as it is, even with converting on.
    if (!convert_ || !profile_ || profile_->IsExtSupported(ext) || !IsTagLibFormat(AudioFormatOfExtension(ext)))
        return std::nullopt;
    return Target();
}

std::optional<ConversionTarget> ActiveProfile::ConversionOf(const TrackInfo &track) const
{
    return ConversionOfExtension(track.FileExt());
}

MediaType ActiveProfile::TypeOf(const TrackInfo &track) const
{
    return TypeOfExtension(track.FileExt());
}

bool ActiveProfile::Plays(const QString &ext) const
{
    return profile_ && profile_->IsExtSupported(ext);
}

QString ActiveProfile::SupportedTypes() const
{
    const auto patterns = [](const QString &filter) {
        // Drops the label: "Audio|*.mp3;*.wma" gives "*.mp3;*.wma". Without a "|", indexOf returns
        // -1 and the whole text is kept.
        return filter.mid(filter.indexOf(QLatin1Char('|')) + 1);
    };
    return patterns(audioFilter_) + QLatin1Char(';') + patterns(videoFilter_);
}
