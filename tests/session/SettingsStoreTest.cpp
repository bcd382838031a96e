/*
 * Checks how the program's settings and window layout are stored and read back, using a real
 * settings file in a temporary folder. The fixture redirects QSettings to a new folder before each
 * test. The tests then work from both sides: they write through raw() and read through
 * SettingsStore, or the other way round, so the stored keys and value formats are checked and not
 * just the round trip.
 */
#include "session/SettingsStore.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

namespace {

// Each test gets its own empty settings file.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The path holds for the whole process and only for QSettings objects created later, so it
        // must be set before the first use of raw() or SettingsStore in a test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }
    // Each call opens the store anew. A temporary made here is destroyed at the end of its
    // statement, which writes its changes out.
    static QSettings raw() { return QSettings(QStringLiteral("Quarnell Inc"), QStringLiteral("Velmora")); }

    QTemporaryDir dir_;
};

TEST_F(SettingsStoreTest, EmptyStoreGivesDefaults)
{
    const Settings state = SettingsStore::ReadSettings();
    EXPECT_EQ(state.RemoteProfile, QString());
    EXPECT_EQ(state.RemoteDrive, QString());
    EXPECT_EQ(state.FixNames, QStringLiteral("0"));
    EXPECT_FALSE(SettingsStore::FixNamesChecked(state));
}

TEST_F(SettingsStoreTest, StoredValuesAndNumbersReadAsText)
{
    {
        // The enclosing block destroys this object, and so saves its values, before ReadSettings
        // runs.
        QSettings store = raw();
        store.setValue(QStringLiteral("RemoteProfile"), QStringLiteral("GEN"));
        store.setValue(QStringLiteral("RemoteDrive"), QStringLiteral("/media/p"));
        // Stored as a number on purpose; it must read back as the text "1".
        store.setValue(QStringLiteral("FixNames"), 1);
    }
    const Settings state = SettingsStore::ReadSettings();
    EXPECT_EQ(state.RemoteProfile, QStringLiteral("GEN"));
    EXPECT_EQ(state.RemoteDrive, QStringLiteral("/media/p"));
    EXPECT_EQ(state.FixNames, QStringLiteral("1"));
    EXPECT_TRUE(SettingsStore::FixNamesChecked(state));
}

TEST_F(SettingsStoreTest, FixNamesTwoLeavesTheMenuUnchecked)
{
    raw().setValue(QStringLiteral("FixNames"), QStringLiteral("2"));
    const Settings state = SettingsStore::ReadSettings();
    EXPECT_EQ(state.FixNames, QStringLiteral("2"));
    EXPECT_FALSE(SettingsStore::FixNamesChecked(state));
}

TEST_F(SettingsStoreTest, GetSettingDefaultReplacesEmptyValue)
{
    // The key exists but is empty, and that has to count the same as a missing key.
    SettingsStore::SetSetting(QStringLiteral("RemoteDrive"), QString());
    EXPECT_EQ(SettingsStore::GetSetting(QStringLiteral("RemoteDrive"), QStringLiteral("H:")),
              QStringLiteral("H:"));
    EXPECT_EQ(SettingsStore::GetSetting(QStringLiteral("Absent"), QString()), QString());
}

TEST_F(SettingsStoreTest, ToggleWritesAllThreeValuesEachTime)
{
    Settings state;
    state.RemoteProfile = QStringLiteral("GEN");
    state.RemoteDrive = QStringLiteral("/media/p");
    // The store is empty up to here, so the profile and drive found below can only come from the
    // state passed in.
    SettingsStore::SetFixNames(state, true);
    EXPECT_EQ(raw().value(QStringLiteral("FixNames")).toString(), QStringLiteral("1"));
    EXPECT_EQ(raw().value(QStringLiteral("RemoteProfile")).toString(), QStringLiteral("GEN"));
    EXPECT_EQ(raw().value(QStringLiteral("RemoteDrive")).toString(), QStringLiteral("/media/p"));
    SettingsStore::SetFixNames(state, false);
    EXPECT_EQ(raw().value(QStringLiteral("FixNames")).toString(), QStringLiteral("0"));
}

TEST_F(SettingsStoreTest, WindowLayoutIsKeptBesideTheThreeSettings)
{
    EXPECT_TRUE(SettingsStore::ReadWindowGeometry().isEmpty());
    EXPECT_TRUE(SettingsStore::ReadTrackColumnWidths().isEmpty());
    raw().setValue(QStringLiteral("RemoteDrive"), QStringLiteral("/media/p"));

    // The bytes include 00 and ff, which a careless conversion to text would lose or change.
    const QByteArray geometry = QByteArray::fromHex("01d9d0cb00030000ff7f0a0d2c3d");
    // Widths of 0 are valid and must keep their place in the list.
    SettingsStore::WriteWindowLayout(geometry, {0, 120, 96, 0, 30, 0, 53, 250, 80});
    EXPECT_EQ(SettingsStore::ReadWindowGeometry(), geometry);
    EXPECT_EQ(SettingsStore::ReadTrackColumnWidths(), (QList<int>{0, 120, 96, 0, 30, 0, 53, 250, 80}));
    // Stored as text, and the three settings keep their keys and values.
    EXPECT_EQ(raw().value(QStringLiteral("TrackColumnWidths")).toString(), QStringLiteral("0,120,96,0,30,0,53,250,80"));
    EXPECT_EQ(raw().value(QStringLiteral("MainWindowGeometry")).typeId(), QMetaType::QString);
    EXPECT_EQ(SettingsStore::ReadSettings().RemoteDrive, QStringLiteral("/media/p"));
    // RemoteDrive, TrackColumnWidths and MainWindowGeometry; writing the layout must add no other
    // key.
    EXPECT_EQ(raw().allKeys().size(), 3);
}

TEST_F(SettingsStoreTest, DamagedColumnWidthsAreIgnored)
{
    // Each text has one bad field among good ones: not a number, negative, or empty. The whole
    // list is dropped, because leaving out just the bad field would shift later widths to the
    // wrong columns.
    for (const char *stored : {"1,x,3", "1,-5,3", "10,,20"}) {
        raw().setValue(QStringLiteral("TrackColumnWidths"), QString::fromLatin1(stored));
        EXPECT_TRUE(SettingsStore::ReadTrackColumnWidths().isEmpty()) << stored;
    }
}

} // namespace
