/*
 * Checks which events a mount monitor gives when the mount table changes between two looks. A test
 * edits the fake table and volume list, calls Refresh by hand and compares the text that two
 * signal handlers have added to one shared list, so the order of events counts as much as their
 * content. The starting state is fixed by Start in the fixture, and what is mounted later is news.
 */
#include "support/FakePlatform.h"
#include "platform/DriveType.h"
#include "platform/MountMonitor.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Records every event as "+point type" or "-point".
class MountMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mounts.mount(QStringLiteral("/"), QStringLiteral("/dev/sda1"), QStringLiteral("ext4"));
        volumes.add(QStringLiteral("/"), DriveType::Fixed);
        // Mount points such as /media/A and /media/P get no volume entry of their own; the tests
        // expect them to show as Removable through this entry for their parent folder.
        volumes.add(QStringLiteral("/media"), DriveType::Removable);
        QObject::connect(&monitor, &MountMonitor::DriveInserted, [this](const QString &point, const QString &type) {
            events << QStringLiteral("+%1 %2").arg(point, type);
        });
        QObject::connect(&monitor, &MountMonitor::DriveRemoved, [this](const QString &point) {
            events << QStringLiteral("-%1").arg(point);
        });
        // Started only once "/" is in the table, so the root belongs to the known state and gives
        // no event.
        monitor.Start();
    }
    // The event list is declared after the monitor and so is destroyed before it; stopping here
    // comes while the handlers still have a list to write to.
    void TearDown() override { monitor.Stop(); }

    FakeMountTable mounts;
    FakeVolumeInfo volumes;
    // Declared after the two fakes it is built from, because members are constructed in this
    // order.
    MountMonitor monitor{mounts, volumes};
    QStringList events;
};

TEST_F(MountMonitorTest, NothingChangedReportsNothing)
{
    monitor.Refresh();
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(MountMonitorTest, ArrivalsInTableOrderWithTheirDriveTypes)
{
    volumes.add(QStringLiteral("/media/E"), DriveType::Removable);
    volumes.add(QStringLiteral("/media/H"), DriveType::RamDisk);
    volumes.add(QStringLiteral("/mnt/nas"), DriveType::Remote);
    mounts.mount(QStringLiteral("/media/E"));
    mounts.mount(QStringLiteral("/media/H"));
    mounts.mount(QStringLiteral("/mnt/nas"));
    monitor.Refresh();
    // The signal carries display text, so DriveType::RamDisk arrives as "RAM disk".
    EXPECT_EQ(events, (QStringList{QStringLiteral("+/media/E Removable"), QStringLiteral("+/media/H RAM disk"),
                                   QStringLiteral("+/mnt/nas Remote")}));
}

TEST_F(MountMonitorTest, RemovalsComeBeforeArrivals)
{
    mounts.mount(QStringLiteral("/media/A"));
    monitor.Refresh();
    events.clear();
    mounts.unmount(QStringLiteral("/media/A"));
    mounts.mount(QStringLiteral("/media/B"));
    monitor.Refresh();
    EXPECT_EQ(events, (QStringList{QStringLiteral("-/media/A"), QStringLiteral("+/media/B Removable")}));
}

TEST_F(MountMonitorTest, CardSwappedBetweenTwoLooksIsRemovedAndInsertedAgain)
{
    mounts.mount(QStringLiteral("/media/P"));
    monitor.Refresh();
    events.clear();
    mounts.unmount(QStringLiteral("/media/P"));
    mounts.mount(QStringLiteral("/media/P"));
    // Both looks find a mount at /media/P, so comparing mount points alone would show no change;
    // the two mounts must be told apart.
    monitor.Refresh();
    EXPECT_EQ(events, (QStringList{QStringLiteral("-/media/P"), QStringLiteral("+/media/P Removable")}));
}

TEST_F(MountMonitorTest, HandlerThatLooksAgainGetsNoEventTwice)
{
    // A handler that yields to the event loop may run the monitor again in the middle.
    QObject::connect(&monitor, &MountMonitor::DriveInserted, [this] { monitor.Refresh(); });
    // Two arrivals are needed: the handler for E looks again while F is still to be reported, and
    // neither the inner nor the outer look may repeat one.
    mounts.mount(QStringLiteral("/media/E"));
    mounts.mount(QStringLiteral("/media/F"));
    monitor.Refresh();
    EXPECT_EQ(events, (QStringList{QStringLiteral("+/media/E Removable"), QStringLiteral("+/media/F Removable")}));
}

TEST_F(MountMonitorTest, StartForgetsEarlierMounts)
{
    mounts.mount(QStringLiteral("/media/E"));
    // The second Start takes the table as it stands, with E in it, as the new known state.
    monitor.Start();
    monitor.Refresh();
    EXPECT_TRUE(events.isEmpty());
}

} // namespace
