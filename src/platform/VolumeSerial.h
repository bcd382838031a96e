#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A volume's serial number as the program stores and compares it: a 32-bit number written as
// signed decimal ("-559038737"), the form a card's serial takes in the mobile library names.
// 0 is no identity: FUSE volumes report a file-system ID of 0, and a card library named after
// it would be shared by every such player.
class VolumeSerial {
public:
    // From a file-system UUID as blkid reports it. FAT/exFAT "DEAD-BEEF" is the volume ID
    // itself; NTFS's 64-bit serial gives its low 32 bits, as other systems show it; any longer
    // UUID folds its 32-bit words together. Nothing when the text is not hexadecimal or the
    // number is 0.
    static std::optional<QString> FromUuid(const QString &uuid);

    // From statvfs's file-system ID, for volumes without a UUID; nothing when it folds to 0.
    static std::optional<QString> FromFsid(quint64 fsid);

    static QString Signed(quint32 value);
};
