/*
 * Checks two table-driven mappings: facts about a mounted volume to a drive type with its display
 * name, and a volume's UUID or file system ID to a signed 32-bit serial in decimal text. The
 * tables feed parameterised tests, one row per test. A volume without a usable identity must give
 * no serial at all instead of a zero.
 */
#include "platform/DriveType.h"
#include "platform/VolumeSerial.h"

#include <gtest/gtest.h>

namespace {

struct ClassifyCase {
    const char *name;
    DriveFacts facts;
    DriveType expected;
};

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, GivesTheDriveType)
{
    EXPECT_EQ(ClassifyDrive(GetParam().facts), GetParam().expected);
}

// CardInBuiltInSlot and LoopImage differ only in the last flag, which the other rows leave at its
// default, so vfat alone does not make a drive removable. In the rows whose first flag is false,
// the file system name decides between remote, RAM disk and unknown. The lambda turns each row's
// name into the test's name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Devices, ClassifyTest,
    ::testing::Values(
        ClassifyCase{"RemovableCard", {QStringLiteral("vfat"), true, true, false}, DriveType::Removable},
        ClassifyCase{"CardInBuiltInSlot", {QStringLiteral("vfat"), true, false, false, true}, DriveType::Removable},
        ClassifyCase{"UsbDiskNotFlaggedRemovable", {QStringLiteral("exfat"), true, false, true}, DriveType::Removable},
        ClassifyCase{"InternalDisk", {QStringLiteral("ext4"), true, false, false}, DriveType::Fixed},
        ClassifyCase{"LoopImage", {QStringLiteral("vfat"), true, false, false}, DriveType::Fixed},
        ClassifyCase{"Nfs", {QStringLiteral("nfs4"), false, false, false}, DriveType::Remote},
        ClassifyCase{"Cifs", {QStringLiteral("cifs"), false, false, false}, DriveType::Remote},
        ClassifyCase{"Sshfs", {QStringLiteral("fuse.sshfs"), false, false, false}, DriveType::Remote},
        ClassifyCase{"Tmpfs", {QStringLiteral("tmpfs"), false, false, false}, DriveType::RamDisk},
        ClassifyCase{"Ramfs", {QStringLiteral("ramfs"), false, false, false}, DriveType::RamDisk},
        ClassifyCase{"Proc", {QStringLiteral("proc"), false, false, false}, DriveType::Unknown},
        ClassifyCase{"Overlay", {QStringLiteral("overlay"), false, false, false}, DriveType::Unknown}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DriveTypeName, NamesEveryCodeAndUnknownForTheRest)
{
    // 7 and -1 lie on either side of the named codes and must fall back to the unknown text.
    const std::pair<int, const char *> table[] = {
        {0, "[ Unknown ]"}, {1, "No root directory"}, {2, "Removable"}, {3, "Fixed"},
        {4, "Remote"}, {5, "CD-ROM"}, {6, "RAM disk"}, {7, "[ Unknown ]"}, {-1, "[ Unknown ]"},
    };
    for (const auto &[code, name] : table)
        EXPECT_EQ(DriveTypeName(static_cast<DriveType>(code)), QString::fromLatin1(name)) << code;
}

struct SerialCase {
    const char *name;
    const char *uuid;
    const char *serial;  // nullptr: no serial
};

class SerialFromUuidTest : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialFromUuidTest, GivesSignedDecimal)
{
    const auto serial = VolumeSerial::FromUuid(QString::fromLatin1(GetParam().uuid));
    // Rows without a serial end here, since the checks below dereference the optional. A serial
    // that should not be there is printed with the failure.
    if (!GetParam().serial) {
        EXPECT_FALSE(serial.has_value()) << serial.value_or(QString()).toStdString();
        return;
    }
    ASSERT_TRUE(serial.has_value());
    EXPECT_EQ(*serial, QString::fromLatin1(GetParam().serial));
}

// The hex digits are read as an unsigned 32-bit value and shown as signed: DEADBEEF is 3735928559,
// less 4294967296 gives -559038737. A 16-digit serial is cut, not folded: 90ABCDEF alone gives
// -1867788817, while an XOR with 12345678 would give another number. The NonAscii literal is split
// because A and D are hex digits and would otherwise join the \xa9 escape.
INSTANTIATE_TEST_SUITE_P(
    Uuids, SerialFromUuidTest,
    ::testing::Values(
        // FAT: the volume ID with the high bit set is negative, as the card reports it.
        SerialCase{"FatHighBitSet", "DEAD-BEEF", "-559038737"},
        SerialCase{"FatLowerCase", "dead-beef", "-559038737"},
        SerialCase{"FatPositive", "1234-ABCD", "305441741"},
        SerialCase{"FatLargestPositive", "7FFF-FFFF", "2147483647"},
        SerialCase{"FatSmallestNegative", "8000-0000", "-2147483648"},
        // 0 is no identity: it would name one card library for every such volume.
        SerialCase{"FatZero", "0000-0000", nullptr},
        SerialCase{"LongUuidFoldingToZero", "11111111-1111-1111-2222-222222222222", nullptr},
        // NTFS: the low 32 bits of its 64-bit serial.
        SerialCase{"NtfsLowHalf", "1234567890ABCDEF", "-1867788817"},
        // A 128-bit UUID folds its four words: 0x11111111 ^ 0x22222222 ^ 0x44444444 ^ 0x88888888.
        SerialCase{"LongUuidFolds", "11111111-2222-2222-4444-444488888888", "-1"},
        SerialCase{"Empty", "", nullptr},
        SerialCase{"TooShort", "12-34", nullptr},
        SerialCase{"NotHex", "DEAD-BEEG", nullptr},
        SerialCase{"TrailingDash", "DEAD-BEEF-", "-559038737"},
        SerialCase{"NonAscii", "D\xc3\xa9" "AD-BEEF", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SerialFromFsid, FoldsBothHalvesIntoThirtyTwoBits)
{
    // FUSE volumes report 0: no identity.
    EXPECT_EQ(VolumeSerial::FromFsid(0), std::nullopt);
    // Equal halves cancel out under XOR, and a result of 0 counts as no identity even though the
    // ID itself is not 0.
    EXPECT_EQ(VolumeSerial::FromFsid(0x12345678'12345678ULL), std::nullopt);
    // The low half is 0 here, so the 1 can only come from the high half.
    EXPECT_EQ(VolumeSerial::FromFsid(0x00000001'00000000ULL), QStringLiteral("1"));
    EXPECT_EQ(VolumeSerial::FromFsid(0xFFFFFFFFULL), QStringLiteral("-1"));
}

} // namespace
