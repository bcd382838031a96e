#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Real audio files made by GStreamer and tagged or read by mutagen (tests/formats/audio_tool.py).
namespace AudioKit {

inline QString tool()
{
    return QStringLiteral(VELMORA_FORMATS_TEST_DIR "/audio_tool.py");
}

// FORMAT is flac, ogg, opus, m4a, wav or mp3; tags are "key=value" with mutagen's easy keys.
inline bool make(const QString &format, const QString &path, double seconds,
                 const QStringList &tags = {})
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{tool(), QStringLiteral("make"), format, path, QString::number(seconds)} + tags);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// The file's tags (easy keys) and "length" as mutagen reads them; empty when it cannot.
inline QJsonObject read(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), {tool(), QStringLiteral("read"), path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

inline const QStringList &standardTags()
{
    static const QStringList tags{
        QStringLiteral("title=Song \u00e9"), QStringLiteral("artist=Ann"), QStringLiteral("albumartist=Band"),
        QStringLiteral("album=Alb"),  QStringLiteral("tracknumber=3/12"), QStringLiteral("discnumber=2"),
        QStringLiteral("date=2001-05-06"), QStringLiteral("genre=Rock")};
    return tags;
}

} // namespace AudioKit
