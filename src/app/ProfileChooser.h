#pragma once

#include "device/DeviceActions.h"
#include "platform/VolumeInfo.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class ActiveProfile;
class ProfileList;
class QComboBox;
class QLabel;
class QPushButton;

// The profile chooser: which kind of player is connected and where it is mounted.
// Not modal; closes itself after a choice is accepted.
class ProfileChooser : public QDialog {
    Q_OBJECT
public:
    // storedProfileKey is the profile setting as it stands ("" before the first choice).
    // removableVolumes are the mounted volumes that could be the player.
    ProfileChooser(const ActiveProfile &active, QString storedProfileKey, const ProfileList &profiles,
                   DeviceActions actions, QList<RemovableVolume> removableVolumes,
                   QWidget *parent = nullptr);

    // First start: the choice is pending, then the lists are filled and the window shown.
    void FirstTimeRun();
    // Fills both lists from the profiles and the stored choice and shows the window.
    void PopulateProfileList();

    QLabel *promptLabel;
    QComboBox *profileBox;
    // The player list shows each volume's label and size; its items carry the mount point.
    QLabel *playerLabel;
    QComboBox *playerBox;
    QPushButton *browseButton;
    QPushButton *okButton;

    // Browse asks for the player's mount point, starting at the given folder ("" when the
    // user gives none); a folder dialog unless a test hands in its own picker.
    using FolderPicker = std::function<QString(QWidget *parent, const QString &start)>;
    void SetFolderPicker(FolderPicker picker) { folderPicker_ = std::move(picker); }

    void done(int result) override;

signals:
    // The window has closed, by OK or otherwise; accepted tells which.
    void Closed(bool accepted);

private:
    void OkClicked();
    void BrowseClicked();
    // The mount point of the chosen player item, "" when none is chosen.
    QString chosenPlayer() const;

    const ActiveProfile &active_;
    QString storedKey_;
    const ProfileList &profiles_;
    DeviceActions actions_;
    QList<RemovableVolume> removable_;
    FolderPicker folderPicker_;
    bool firstRun_ = false;
};
