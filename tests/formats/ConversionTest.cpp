// Conversion for the player with GStreamer, into the cache, on files GStreamer made and
// mutagen tagged; the results read back by mutagen.
#include "support/AudioKit.h"
#include "convert/ConversionQueue.h"
#include "convert/ConvertedCache.h"
#include "formats/FormatTagFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Sources and cache live in two separate temporary folders, so a listing of the cache shows
// nothing but what the conversions put there.
class ConversionTest : public ::testing::Test {
protected:
    QString media(const QString &name) const { return dir.filePath(name); }
    // The source must already exist, because the cache gives no path for a missing file. The check
    // is an EXPECT since an ASSERT cannot be used in a function that returns a value; on failure
    // the request goes out with an empty path.
    ConversionQueue::Request request(const QString &source, ConversionTarget target) const
    {
        ConversionQueue::Request r;
        r.source = source;
        const Expected<QString> cached = cache.PathFor(source, target);
        EXPECT_TRUE(cached) << cached.Reason().toStdString();
        r.cached = cached ? *cached : QString();
        r.target = target;
        r.tags.Title = QStringLiteral("Carried \u00e9");
        r.tags.Artist = QStringLiteral("Ann");
        r.tags.Album = QStringLiteral("Alb");
        r.tags.TrackNumber = QStringLiteral("07");
        return r;
    }
    // Every outcome of the queue, waiting with a bound.
    std::vector<ConversionQueue::Outcome> drain(ConversionQueue &queue) const
    {
        std::vector<ConversionQueue::Outcome> all;
        // Stops after 600 waits even if the queue never becomes idle. The list is then short, and
        // the callers' size check fails instead of the test hanging.
        for (int round = 0; round < 600 && !queue.Idle(); ++round) {
            for (auto &outcome : queue.Wait(1000))
                all.push_back(std::move(outcome));
        }
        return all;
    }
    // The cache's path for the source, "" when it has none.
    QString pathFor(const QString &source, ConversionTarget target) const
    {
        const Expected<QString> path = cache.PathFor(source, target);
        return path ? *path : QString();
    }
    // Hidden files are listed too, so a leftover whose name starts with a dot would be noticed.
    QStringList cacheFiles() const { return QDir(cache.Folder()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QTemporaryDir cacheDir;
    // Takes its folder from the member above, so the two must keep this order.
    ConvertedCache cache{cacheDir.path()};
};

// The extension serves both as the expected ending of the cached file and as the name of the test
// case.
struct TargetCase {
    ConversionTarget target;
    const char *ext;
};

class ConversionTargets : public ConversionTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ConversionTargets, FlacBecomesATaggedFileOfTheTargetInTheCache)
{
    const QString flac = media(QStringLiteral("song.flac"));
    ASSERT_TRUE(AudioKit::make(QStringLiteral("flac"), flac, 3.0, AudioKit::standardTags()));
    ConversionQueue queue;
    queue.Add(request(flac, GetParam().target));
    const auto outcomes = drain(queue);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes.front().result) << outcomes.front().result.Reason().toStdString();

    const Expected<QString> cached = cache.Find(flac, GetParam().target);
    ASSERT_TRUE(cached) << cached.Reason().toStdString();
    EXPECT_TRUE(cached->endsWith(QLatin1Char('.') + QLatin1String(GetParam().ext)));
    const QJsonObject back = AudioKit::read(*cached);
    // Allows 2 percent either way, here 0.06 seconds, because lossy encoders may add or trim a
    // little at the ends.
    EXPECT_NEAR(back.value(QStringLiteral("length")).toDouble(), 3.0, 3.0 * 0.02);
    EXPECT_EQ(back.value(QStringLiteral("title")).toString(), QStringLiteral("Carried \u00e9"));
    EXPECT_EQ(back.value(QStringLiteral("artist")).toString(), QStringLiteral("Ann"));
    // The converted file carries the modification time of its source, not the time of the
    // conversion.
    EXPECT_EQ(QFileInfo(*cached).lastModified(), QFileInfo(flac).lastModified());
    EXPECT_EQ(cacheFiles(), QStringList{QFileInfo(*cached).fileName()}) << "no partial file left";
}

INSTANTIATE_TEST_SUITE_P(Targets, ConversionTargets,
                         ::testing::Values(TargetCase{ConversionTarget::Mp3, "mp3"},
                                           TargetCase{ConversionTarget::OggVorbis, "ogg"},
                                           TargetCase{ConversionTarget::Opus, "opus"}),
                         [](const auto &info) { return std::string(info.param.ext); });

// Only asks for paths and converts nothing. The same source and target must give the same path
// twice, another target a different one, and a source rewritten under the same name a new one.
TEST_F(ConversionTest, AChangedSourceIsANewEntryOfTheCache)
{
    const QString flac = media(QStringLiteral("a.flac"));
    ASSERT_TRUE(AudioKit::make(QStringLiteral("flac"), flac, 1.0));
    const Expected<QString> before = cache.PathFor(flac, ConversionTarget::Mp3);
    ASSERT_TRUE(before);
    EXPECT_EQ(pathFor(flac, ConversionTarget::Mp3), *before);
    EXPECT_NE(pathFor(flac, ConversionTarget::Opus), *before);
    ASSERT_TRUE(AudioKit::make(QStringLiteral("flac"), flac, 2.0));
    EXPECT_NE(pathFor(flac, ConversionTarget::Mp3), *before);
    // A missing source gives a reason in place of a path.
    const Expected<QString> gone = cache.PathFor(media(QStringLiteral("gone.flac")), ConversionTarget::Mp3);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(gone.Reason().isEmpty());
}

TEST_F(ConversionTest, ADamagedSourceFailsWithAReasonAndTheOthersComplete)
{
    const QString broken = media(QStringLiteral("broken.flac"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Begins with the FLAC marker but has no valid stream after it, so the failure has to come
        // from reading the content.
        f.write("fLaC" + QByteArray(20000, '\x11'));
    }
    const QString good1 = media(QStringLiteral("one.flac"));
    const QString good2 = media(QStringLiteral("two.ogg"));
    ASSERT_TRUE(AudioKit::make(QStringLiteral("flac"), good1, 1.0));
    ASSERT_TRUE(AudioKit::make(QStringLiteral("ogg"), good2, 1.0));
    ConversionQueue queue(2);
    queue.Add(request(broken, ConversionTarget::Mp3));
    queue.Add(request(good1, ConversionTarget::Mp3));
    queue.Add(request(good2, ConversionTarget::Mp3));
    const auto outcomes = drain(queue);
    ASSERT_EQ(outcomes.size(), 3u);
    // Outcomes are matched by their source because the order in which conversions finish is not
    // fixed.
    for (const auto &outcome : outcomes) {
        if (outcome.request.source == broken) {
            EXPECT_FALSE(outcome.result);
            EXPECT_FALSE(outcome.result.Reason().isEmpty());
        } else {
            EXPECT_TRUE(outcome.result) << outcome.result.Reason().toStdString();
        }
    }
    EXPECT_FALSE(cache.Find(broken, ConversionTarget::Mp3));
    // Two files for the two good sources: the failed conversion may leave neither a result nor a
    // partial file.
    EXPECT_EQ(cacheFiles().size(), 2) << cacheFiles().join(u',').toStdString();
}

TEST_F(ConversionTest, CancelLeavesNothingBehind)
{
    // A full minute of audio, to make it unlikely that the conversion is over before the cancel.
    const QString flac = media(QStringLiteral("long.flac"));
    ASSERT_TRUE(AudioKit::make(QStringLiteral("flac"), flac, 60.0));
    {
        // The queue lives in its own block, so it is already destroyed when the cache is checked.
        ConversionQueue queue;
        queue.Add(request(flac, ConversionTarget::Mp3));
        queue.Poll();
        queue.CancelAll();
        // Must hold straight after the cancel, with no further waiting or collecting of outcomes.
        EXPECT_TRUE(queue.Idle());
    }
    EXPECT_TRUE(cacheFiles().isEmpty()) << cacheFiles().join(u',').toStdString();
}

} // namespace
