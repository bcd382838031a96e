#pragma once

#include "device/ActiveProfile.h"
#include "library/LibraryStore.h"
#include "support/FakePlayer.h"
#include "support/SyncRecorders.h"
#include "sync/MobileLibrary.h"
#include "sync/SyncEngine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// A sync engine over a fake player at <base>/player with MUSIC and VIDEO folders, an empty
// library, an empty selection and the audio pattern "%ARTIST% - %TRACK%".
class SyncEngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts every library entry in the selection.
    void selectAll();
    // Every entry below a folder but the folders themselves, relative to it, each folder's
    // entries in name order.
    static QStringList filesBelow(const QString &folder);

    QTemporaryDir base;
    QTemporaryDir data;
    QTemporaryDir media;
    QString point;
    LibraryStore db;
    std::unique_ptr<FakePlayer> player;
    ActiveProfile profile;
    std::unique_ptr<MobileLibrary> mobile;
    ScriptedCopier copier;
    RecordingView view;
    std::unique_ptr<SyncEngine> engine;
};
