/*
 * Wires a real controller, panel and sync window to a fake player in a temporary folder, and
 * drives them from tests. Adds and syncs may finish later through the event loop, so the helpers
 * start the work and then process events until an end condition holds or a minute has passed. The
 * list helpers read the panel's widget and libraryKeys() reads the controller's library, which
 * lets a test compare the two.
 */
#include "MobileFixture.h"

#include "support/PanelControls.h"
#include "support/SyncTestSupport.h"
#include "support/WaitUntil.h"
#include "sync/MobileLibrary.h"
#include "sync/SyncTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

MobileFixture::MobileFixture(const QString &audioPattern)
    : point(base.filePath(QStringLiteral("player"))), profile(activeProfile(makeProfile(audioPattern), point)),
      player(point), tracks(0, 2), selection(&tracks)
{
    QDir().mkpath(point + QStringLiteral("/MUSIC"));
    QDir().mkpath(point + QStringLiteral("/VIDEO"));
    QDir().mkpath(base.filePath(QStringLiteral("data")));
    mobile = std::make_unique<MobileController>(db, profile, base.filePath(QStringLiteral("data")), selection,
                                                syncWindow, SyncTarget{player.volume(), player.volumes, copier});
    panel = std::make_unique<MobilePanel>(*mobile);
    // With the controller as receiver, Qt drops this connection when the controller is destroyed,
    // which happens before the window goes.
    QObject::connect(&syncWindow, &SyncWindow::cancelRequested, mobile.get(), &MobileController::CancelSync);
    mobile->SetCardQuestion([] { return false; });
}

SyncResult syncToEnd(MobileController &controller, bool full)
{
    // The spy must exist before the sync starts. A sync that ends inside the call is then already
    // counted, and waiting for a second signal would use up the whole minute.
    QSignalSpy ended(&controller, &MobileController::syncEnded);
    if (full)
        controller.FullSync();
    else
        controller.SyncIt();
    if (ended.isEmpty())
        ended.wait(60000);
    return controller.LastSync();
}

bool MobileFixture::add()
{
    mobile->Add();
    return waitUntil([this] { return settled(); }, 60000);
}

bool MobileFixture::addAll()
{
    mobile->AddAll();
    return waitUntil([this] { return settled(); }, 60000);
}

bool MobileFixture::settled() const
{
    // The end of the add is not enough, as the list may still lag behind the library. Counts are
    // compared, not keys, so an add that brings nothing new can be settled at once.
    return !mobile->Adding() && list()->topLevelItemCount() == mobile->library().RemoteLib().Count();
}

void MobileFixture::addRow(const TrackInfo &track)
{
    // The model takes ownership of both items.
    tracks.appendRow({new QStandardItem(track.Key), new QStandardItem(track.Title)});
}

void MobileFixture::selectRow(int row)
{
    // Select without Clear adds to the selection: selecting rows 0 and 2 in turn leaves both
    // selected.
    selection.select(tracks.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QStringList MobileFixture::listedKeys() const
{
    QStringList keys;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        keys << list()->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return keys;
}

QStringList MobileFixture::libraryKeys() const
{
    return mobile->library().RemoteLib().Keys();
}

QString MobileFixture::dataFile(const QString &name) const
{
    return base.filePath(QStringLiteral("data/") + name);
}

QPushButton *MobileFixture::button(const QString &name) const
{
    return PanelControls::button(panel.get(), name);
}

QTreeWidget *MobileFixture::list() const
{
    return PanelControls::mobileList(panel.get());
}
