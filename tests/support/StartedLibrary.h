#pragma once

#include "app/MainWindow.h"
#include "platform/LinuxPlatform.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A data folder with a profile list, settings naming the profile, and a Db.txt over real
// files (lame-made MP3s, a video, an unsupported file and one entry whose file is gone), and
// the main window started on it as the program starts.
class StartedLibrary {
public:
    StartedLibrary();
    ~StartedLibrary();

    // Paths of the files listed in Db.txt, in its order.
    QString mp3(int n) const;
    QString video() const;
    QString unsupported() const;
    QString missing() const;

    // False when lame could not make the files.
    bool ready() const { return ready_; }
    // Runs the start-up sequence; nullptr when it ended the program.
    MainWindow *start();
    MainWindow *window() const { return window_.get(); }
    QString dbText() const;
    QString dataFolder() const;

private:
    bool makeFiles();
    void writeDataFolder();

    QTemporaryDir dir_;
    bool ready_ = false;
    LinuxPlatform platform_;
    std::unique_ptr<MainWindow> window_;
};
