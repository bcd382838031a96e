#pragma once

#include <QString>

#include <optional>

// What a track is converted to for a player that does not play its format: the first audio
// type of the player's profile, when it is one we can encode.
enum class ConversionTarget { Mp3, OggVorbis, Opus };

std::optional<ConversionTarget> ConversionTargetOfExtension(const QString &ext);
QString ExtensionOf(ConversionTarget target);
// The bit rate the encoder settings give on average, for estimates before a conversion.
int TypicalBitRateKbps(ConversionTarget target);
