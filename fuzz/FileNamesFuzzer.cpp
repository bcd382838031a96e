// File names as bytes: any bytes decode and encode back to themselves, the shown form holds no
// escape, and a Db.txt line holding the name reads back to the same name through the file.
#include "library/DbLineCodec.h"
#include "library/TextLineCodec.h"
#include "platform/FileSystemName.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString name = FileSystemName::Decode(bytes);
    if (FileSystemName::Encode(name) != bytes)
        std::abort();
    if (FileSystemName::HasEscapedBytes(FileSystemName::Displayable(name)))
        std::abort();
    QStringList fields(DbLineCodec::kRecordFields);
    fields[0] = name;
    const QByteArray line = DbLineCodec::Join(fields).toUtf8();
    if (DbLineCodec::Split(TextLineCodec::Decode(line)) != fields)
        std::abort();
    return 0;
}
