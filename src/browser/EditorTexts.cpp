/*
 * Turns field values, codes and measurements into the editor's display strings and keeps no state
 * of its own. The two summaries share a four-line layout joined by kNewLine, and the name
 * functions map a code to a word through nameOf.
 */
#include "EditorTexts.h"


#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

const QString kNewLine = QStringLiteral("\r\n");

// The code is the index into the names; one outside 0 to 3 gives an empty text instead of a read
// past the array.
QString nameOf(const std::array<const char *, 4> &names, int code)
{
    if (code < 0 || code >= static_cast<int>(names.size()))
        return QString();
    return QString::fromLatin1(names[static_cast<size_t>(code)]);
}

} // namespace

QString EditorTexts::ShownText(const QString &value)
{
    return value.startsWith(QLatin1Char('(')) ? QString() : value;
}

QString EditorTexts::Placeholder(MediaType mediaType)
{
    return mediaType == MediaType::Video ? QStringLiteral("(Video)") : QStringLiteral("(Unknown)");
}

QString EditorTexts::VersionName(int code)
{
    return nameOf({"MPEG-2.5", "MPEG-Reserved", "MPEG-1", "MPEG-2"}, code);
}

QString EditorTexts::LayerName(int code)
{
    return nameOf({"Reserved", "Layer 3", "Layer 2", "Layer 1"}, code);
}

QString EditorTexts::ChannelModeName(int code)
{
    return nameOf({"Stereo", "Joint Stereo", "Dual Channel", "Single Channel"}, code);
}

QString EditorTexts::GeneralNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Fifteen digits print 128.0 as "128" and 0.1 without binary noise. A value this format gives
    // as "1e+15" is printed again in full, as "1000000000000000".
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e')))
        text = QString::number(value, 'f', 0);
    return text;
}

QString EditorTexts::MpegText(double length, int version, int layer, double bitRate,
                              int samplingRate, int channelMode)
{
    // Half the qint64 maximum is the bound because the maximum itself rounds up to 2^63 as a
    // double, which no longer fits when cast back.
    constexpr double kMaxSeconds = static_cast<double>(std::numeric_limits<qint64>::max() / 2);
    // A length of 215.9 shows as 215 and a negative one as 0. NaN is sorted out first because
    // clamping would not remove it.
    const qint64 seconds = std::isfinite(length)
                               ? static_cast<qint64>(std::floor(std::clamp(length, 0.0, kMaxSeconds)))
                               : 0;
    // The bit rate comes in bits per second here, so 128000 shows as "128kbit"; CodecText takes it
    // already divided.
    return QStringLiteral("Length: ") + QString::number(seconds) + QStringLiteral(" seconds")
           + kNewLine + VersionName(version) + QLatin1Char(' ') + LayerName(layer) + kNewLine
           + GeneralNumber(bitRate / 1000.0) + QStringLiteral("kbit") + kNewLine
           + QString::number(samplingRate) + QStringLiteral("Hz ") + ChannelModeName(channelMode);
}

QString EditorTexts::CodecText(double length, const QString &extension, int bitRateKbps,
                               int samplingRate, int channels)
{
    const qint64 seconds = std::isfinite(length) && length > 0 ? static_cast<qint64>(std::floor(length)) : 0;
    // One and two channels have words; six read "6 channels".
    const QString channelText = channels == 1   ? QStringLiteral("Mono")
                                : channels == 2 ? QStringLiteral("Stereo")
                                                : QStringLiteral("%1 channels").arg(channels);
    return QStringLiteral("Length: ") + QString::number(seconds) + QStringLiteral(" seconds") + kNewLine
           + extension.toUpper() + kNewLine + QString::number(bitRateKbps) + QStringLiteral("kbit")
           + kNewLine + QString::number(samplingRate) + QStringLiteral("Hz ") + channelText;
}

QString EditorTexts::WritingOf(qint64 counter, qint64 selCount, const QString &fileName)
{
    return QStringLiteral("Writing ID3... ") + QString::number(counter) + QStringLiteral(" of ")
           + QString::number(selCount) + kNewLine + fileName;
}

QString EditorTexts::WriteFailed(const QString &fileName)
{
    return QStringLiteral("Could not write ID3 tags:") + kNewLine + fileName;
}

QString EditorTexts::WriteFailedMessage(const QStringList &fileNames)
{
    return QStringLiteral("The ID3 tags of these files could not be written:") + kNewLine
           + fileNames.join(kNewLine);
}
