// Mobile library files: any bytes parse without a fault, and the entries written back parse
// to the same entries.
#include "sync/RemoteDbFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList entries = RemoteDbFile::Parse(bytes);
    if (RemoteDbFile::Parse(RemoteDbFile::Format(entries)) != entries)
        std::abort();
    return 0;
}
