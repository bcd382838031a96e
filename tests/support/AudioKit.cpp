/*
 * Makes, tags and reads back audio files by running a Python helper script in a fresh process per
 * call. A command word comes first and its arguments follow as strings. The makers and the tagger
 * pass on whether the exit code was 0; the readers parse standard output and give an empty result
 * after a failed run.
 */
#include "AudioKit.h"

#include "ProgramRun.h"

#include <QJsonDocument>

namespace AudioKit {

namespace {

ProgramRun runTool(const QStringList &arguments)
{
    return ProgramRun::Of(QStringLiteral("/usr/bin/python3"),
                          QStringList{QStringLiteral(VELMORA_TEST_SUPPORT_DIR "/audio_tool.py")} + arguments);
}

} // namespace

bool makeMp3(const QString &path, const Mp3Spec &spec)
{
    return runTool(QStringList{QStringLiteral("mp3"), path, QString::number(spec.seconds), spec.kiloHertz,
                               QString::number(spec.channels)}
                   + spec.lameOptions)
        .ok();
}

bool make(const QString &format, const QString &path, double seconds, const QStringList &tags)
{
    return runTool(QStringList{QStringLiteral("make"), format, path, QString::number(seconds)} + tags).ok();
}

bool tag(const QString &recipe, const QString &path)
{
    return runTool({QStringLiteral("tag"), recipe, path}).ok();
}

QMap<QString, QString> dump(const QString &path)
{
    QMap<QString, QString> values;
    const ProgramRun run = runTool({QStringLiteral("dump"), path});
    if (!run.ok())
        return values;
    for (const QByteArray &line : run.out.split('\n')) {
        // A line holds a key, a tab and the value's UTF-8 bytes in hex, so tabs or line breaks
        // inside a value cannot split it: TIT2, tab, 416262 becomes TIT2 = "Abb". Lines without a
        // tab or with an empty key are skipped, among them the empty piece after a final newline.
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            values.insert(QString::fromLatin1(line.left(tab)), QString::fromUtf8(QByteArray::fromHex(line.mid(tab + 1))));
    }
    return values;
}

QJsonObject read(const QString &path)
{
    const ProgramRun run = runTool({QStringLiteral("read"), path});
    // Output that is not a JSON object also ends as an empty object.
    return run.ok() ? QJsonDocument::fromJson(run.out).object() : QJsonObject();
}

const QStringList &standardTags()
{
    static const QStringList tags{
        QStringLiteral("title=Song \u00e9"), QStringLiteral("artist=Ann"), QStringLiteral("albumartist=Band"),
        QStringLiteral("album=Alb"),  QStringLiteral("tracknumber=3/12"), QStringLiteral("discnumber=2"),
        QStringLiteral("date=2001-05-06"), QStringLiteral("genre=Rock")};
    return tags;
}

} // namespace AudioKit
