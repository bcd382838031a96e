#pragma once

#include "device/MediaType.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The texts the entry editor shows: field contents, placeholders, the MPEG summary of one
// audio file and the progress of tag writing.
class EditorTexts {
public:
    // A name that starts with "(" is a placeholder such as "(Unknown)" and shows as empty.
    static QString ShownText(const QString &value);
    // What an emptied Artist or Album box becomes on Save.
    static QString Placeholder(MediaType mediaType);

    static QString VersionName(int code);
    static QString LayerName(int code);
    static QString ChannelModeName(int code);
    // Four lines: length, version and layer, bit rate, sampling rate and channel mode.
    static QString MpegText(double length, int version, int layer, double bitRate,
                            int samplingRate, int channelMode);
    // The same four lines for another format: length, codec (by extension), bit rate,
    // sampling rate and channels.
    static QString CodecText(double length, const QString &extension, int bitRateKbps,
                             int samplingRate, int channels);

    static QString WritingOne() { return QStringLiteral("Writing ID3..."); }
    static QString WritingOf(qint64 counter, qint64 selCount, const QString &fileName);
    static QString Done() { return QStringLiteral("Done!"); }
    // Shown in place of "Done!" when a file's tags could not be written.
    static QString WriteFailed(const QString &fileName);
    // The message after Save when some files kept their old tags.
    static QString WriteFailedMessage(const QStringList &fileNames);

    static QString MultipleFiles() { return QStringLiteral("Multiple Files Selected!"); }
    static QString MixedTypesText() { return QStringLiteral("Please select either only video or music types!"); }
    static QString MixedTypesTitle() { return QStringLiteral("Multiple types selected!"); }

    // A number as plain text with the decimals it needs and no thousands separators.
    static QString GeneralNumber(double value);
};
