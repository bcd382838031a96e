// The sync engine converting FLAC tracks for an MP3 player: the progress and the rate count
// the conversions, and Cancel stops them without leaving a partial file anywhere.
#include "support/AudioKit.h"
#include "support/SyncEngineFixture.h"
#include "support/SyncTestSupport.h"
#include "support/WaitUntil.h"

#include <QFileInfo>

namespace {

class ConvertingSyncEngine : public SyncEngineFixture {
protected:
    void SetUp() override
    {
        SyncEngineFixture::SetUp();
        if (HasFatalFailure())
            return;
        profile.SetConvertForPlayer(true);
        engine->SetConvertedCacheFolder(cache.path());
        for (const char *artist : {"Ann", "Bob"})
            flac(QString::fromLatin1(artist), 20.0);
        selectAll();
    }

    void flac(const QString &artist, double seconds)
    {
        const QString path = media.filePath(artist + QStringLiteral(".flac"));
        ASSERT_TRUE(AudioKit::make(QStringLiteral("flac"), path, seconds));
        TrackInfo track;
        track.SetFileName(path);
        track.SetFilenum(db.FreeFileNo());
        track.Artist = artist;
        track.Title = QStringLiteral("Song");
        track.FileSize = QFileInfo(path).size();
        db.Add(std::move(track));
    }
    bool converting() const
    {
        return !view.steps.isEmpty() && view.steps.last().startsWith(QStringLiteral("Converting"));
    }

    QTemporaryDir cache;
};

TEST_F(ConvertingSyncEngine, ProgressAndRateCountTheConversions)
{
    int partway = 0;
    QStringList ratesWhileConverting;
    view.onProgress = [&] {
        if (!converting() || view.bars.empty() || view.bars.back() <= 0 || view.bars.back() >= 1000)
            return;
        ++partway;
        engine->TimerTick();
        ratesWhileConverting.append(view.rates.last());
    };
    const SyncResult result = engine->RunToEnd(false);
    ASSERT_EQ(result.Ending, SyncResult::End::Complete) << result.Message.Text.toStdString();
    EXPECT_EQ(result.Copied, 2);
    EXPECT_EQ(filesBelow(point), (QStringList{QStringLiteral("MUSIC/Ann - Song.mp3"), QStringLiteral("MUSIC/Bob - Song.mp3")}));
    EXPECT_GT(partway, 0) << "the bar never moved while the tracks were converted";
    for (const QString &rate : ratesWhileConverting)
        EXPECT_FALSE(rate.startsWith(QStringLiteral("Transfer Rate: 0 Kb/s"))) << rate.toStdString();
    // Done counts both halves of the work: the bar ends full, short only of the clusters'
    // slack (sizes on disk are the measure, as for every sync).
    ASSERT_FALSE(view.bars.empty());
    EXPECT_GE(view.bars.back(), 950);
}

TEST_F(ConvertingSyncEngine, CancelStopsTheConversionsAndLeavesNoPartialFile)
{
    // A track copied as it is, held at its first report while the conversions run: their
    // partial files stay where they are until the sync goes on.
    const QString plain = media.filePath(QStringLiteral("cy.mp3"));
    writeBytes(plain, QByteArray(2 * FileCopier::kChunkSize, 'c'));
    TrackInfo cy;
    cy.SetFileName(plain);
    cy.SetFilenum(db.FreeFileNo());
    cy.Artist = QStringLiteral("Cy");
    cy.Title = QStringLiteral("Song");
    cy.FileSize = QFileInfo(plain).size();
    db.Add(std::move(cy));
    selectAll();
    copier.holdName = QStringLiteral("Cy - Song.mp3");
    const auto partials = [this] {
        QStringList found;
        for (const QString &name : filesBelow(cache.path())) {
            if (name.contains(QStringLiteral(".partial.")))
                found.append(name);
        }
        return found;
    };

    ASSERT_TRUE(engine->Start(false));
    ASSERT_TRUE(copier.hold.WaitHeld());
    EXPECT_FALSE(partials().isEmpty()) << "no conversion was under way";
    engine->Cancel();
    copier.hold.Release();
    ASSERT_TRUE(waitUntil([this] { return !engine->Running(); }, 60000));
    const SyncResult &result = engine->LastResult();
    EXPECT_EQ(result.Ending, SyncResult::End::Canceled);
    EXPECT_TRUE(filesBelow(point).isEmpty()) << filesBelow(point).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(partials().isEmpty()) << partials().join(QLatin1Char(' ')).toStdString();

    // The next sync starts them again and completes.
    copier.holdName.clear();
    const SyncResult again = engine->RunToEnd(false);
    EXPECT_EQ(again.Ending, SyncResult::End::Complete) << again.Message.Text.toStdString();
    EXPECT_EQ(filesBelow(point).size(), 3);
}

} // namespace
