#include "TagReader.h"

#include <QFile>

std::optional<TagFields> TagReader::Read(const QString &path)
{
    // The engine reads an unopenable file as untagged; intake must add nothing for it.
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return std::nullopt;
    probe.close();

    TagFields fields;
    // TAG ENGINE PENDING: until the tag engine (Id3Tag) is merged every readable file
    // counts as untagged.
    fields.tagged = false;
    return fields;
}
