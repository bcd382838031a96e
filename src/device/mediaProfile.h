#pragma once

#include "DeviceActions.h"

#include <QDialog>
#include <QStringList>

class ProfileList;
class QComboBox;
class QLabel;
class QPushButton;
struct ProgramState;

// The profile chooser: which kind of player is connected and where it is mounted.
// Not modal; closes itself after a choice is accepted.
class mediaProfile : public QDialog {
    Q_OBJECT
public:
    mediaProfile(ProgramState &state, const ProfileList &profiles, DeviceActions actions,
                 QStringList removableMountPoints, QWidget *parent = nullptr);

    // First start: marks the choice as pending, then fills the lists and shows the window.
    void FirstTimeRun();
    // Fills both lists from the profiles and the stored choice and shows the window.
    void PopulateProfileList();

    QLabel *Label1;
    QComboBox *sProfile;
    QLabel *Label2;
    QComboBox *rDrive;
    QPushButton *Browse;
    QPushButton *Ok;

    void done(int result) override;

signals:
    // The window has closed, by OK or otherwise.
    void Closed();

private:
    void OkClicked();
    void BrowseClicked();

    ProgramState &state_;
    const ProfileList &profiles_;
    DeviceActions actions_;
    QStringList removable_;
};
