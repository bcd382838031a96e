/*
 * Builds a sync engine over a fake player in temporary folders. SetUp creates the parts in
 * dependency order: the player supplies the volume that the selection needs, and the engine is
 * built on both. Tracks have to be in the library before selectAll runs, since it takes just the
 * entries present at that moment.
 */
#include "SyncEngineFixture.h"

#include "support/SyncTestSupport.h"

#include <QDir>
#include <QLocale>

#include <functional>

void SyncEngineFixture::SetUp()
{
    testApplication();
    // Keeps number formats the same on any machine; TearDown puts the system's locale back for
    // later tests.
    QLocale::setDefault(QLocale::c());
    point = base.filePath(QStringLiteral("player"));
    ASSERT_TRUE(QDir().mkpath(point + QStringLiteral("/MUSIC")));
    ASSERT_TRUE(QDir().mkpath(point + QStringLiteral("/VIDEO")));
    player = std::make_unique<FakePlayer>(point);
    profile = activeProfile(makeProfile(QStringLiteral("%ARTIST% - %TRACK%")), point);
    mobile = std::make_unique<MobileLibrary>(db, profile, player->volume(), data.path());
    mobile->SetClusterSize(4096);
    engine = std::make_unique<SyncEngine>(
        db, profile, *mobile, SyncTarget{player->volume(), player->volumes, copier}, view);
}

void SyncEngineFixture::TearDown()
{
    QLocale::setDefault(QLocale::system());
}

void SyncEngineFixture::selectAll()
{
    QStringList keys;
    for (const TrackInfo &track : db)
        keys.append(track.Key);
    ASSERT_TRUE(mobile->Add(keys));
}

QStringList SyncEngineFixture::filesBelow(const QString &folder)
{
    QStringList files;
    const QDir root(folder);
    std::function<void(const QString &)> walk = [&](const QString &path) {
        const QFileInfoList entries = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // A link is listed but not followed, so a link to a parent folder cannot make the walk
            // endless.
            if (entry.isDir() && !entry.isSymLink())
                walk(entry.filePath());
            else
                files.append(root.relativeFilePath(entry.filePath()));
        }
    };
    walk(folder);
    return files;
}
