/*
 * Pairs each encodable target with the extensions that select it, the one extension it is written
 * under and an estimated bit rate.
 */
#include "ConversionTarget.h"

std::optional<ConversionTarget> ConversionTargetOfExtension(const QString &ext)
{
    if (ext == QLatin1String("mp3"))
        return ConversionTarget::Mp3;
    // Both spellings lead to one target, and ExtensionOf gives back "ogg", so "oga" does not
    // survive the round trip.
    if (ext == QLatin1String("ogg") || ext == QLatin1String("oga"))
        return ConversionTarget::OggVorbis;
    if (ext == QLatin1String("opus"))
        return ConversionTarget::Opus;
    return std::nullopt;
}

QString ExtensionOf(ConversionTarget target)
{
    switch (target) {
    case ConversionTarget::Mp3:
        return QStringLiteral("mp3");
    case ConversionTarget::OggVorbis:
        return QStringLiteral("ogg");
    case ConversionTarget::Opus:
        return QStringLiteral("opus");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

int TypicalBitRateKbps(ConversionTarget target)
{
    switch (target) {
    case ConversionTarget::Mp3:
        return 190;  // LAME's VBR quality 2
    case ConversionTarget::OggVorbis:
        return 160;  // Vorbis quality 0.5
    case ConversionTarget::Opus:
        return 128;
    }
    return 192;
}
