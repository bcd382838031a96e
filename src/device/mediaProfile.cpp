/*
 * Shows the profile chooser on top of the shared ProgramState, from which it takes the current
 * player and in which it marks a pending first run. PopulateProfileList fills both boxes from
 * ProfileChoice and brings the window up; OK hands the selected texts back to ProfileChoice with
 * the same state. The state, like the profile list, is held by reference and must outlive the
 * window.
 */
#include "mediaProfile.h"

#include "ProfileChoice.h"
#include "ProfileList.h"
#include "app/ProgramState.h"
#include "app/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

// The actions and mount points are taken by value and moved into members, so the window keeps its
// own. Child widgets belong to the dialog and go with it.
mediaProfile::mediaProfile(ProgramState &state, const ProfileList &profiles, DeviceActions actions,
                           QStringList removableMountPoints, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state), profiles_(profiles), actions_(std::move(actions)),
      removable_(std::move(removableMountPoints))
{
    setWindowTitle(QStringLiteral("Media Profile"));
    // Wider than designed: a mount point is longer than a drive letter.
    setFixedSize(twips(6120), twips(2370));
    move(twips(4065), twips(3975));

    Label1 = new QLabel(QStringLiteral("Select the media profile that you are connecting through the USB "
                                       "port of your computer."), this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    placeTwips(Label1, 120, 120, 5775, 495);
    sProfile = new QComboBox(this);
    placeTwips(sProfile, 480, 840, 5175, 315);
    Label2 = new QLabel(QStringLiteral("USB Drive Letter:"), this);
    placeTwips(Label2, 480, 1230, 1635, 255);
    rDrive = new QComboBox(this);
    placeTwips(rDrive, 2160, 1200, 2415, 315);
    Browse = new QPushButton(QStringLiteral("&Browse..."), this);
    placeTwips(Browse, 4680, 1200, 975, 315);
    Ok = new QPushButton(QStringLiteral("&Ok"), this);
    placeTwips(Ok, 2040, 1680, 1935, 495);
    Ok->setDefault(true);

    connect(Ok, &QPushButton::clicked, this, &mediaProfile::OkClicked);
    connect(Browse, &QPushButton::clicked, this, &mediaProfile::BrowseClicked);
}

void mediaProfile::FirstTimeRun()
{
    // Set before the window appears, so the state already says first run when OK is clicked.
    state_.FirstRunPending = true;
    PopulateProfileList();
}

void mediaProfile::PopulateProfileList()
{
    // Emptied before filling, since addItems appends and a second call would otherwise double the
    // entries.
    sProfile->clear();
    sProfile->addItems(ProfileChoice::ProfileItems(profiles_));
    sProfile->setCurrentIndex(ProfileChoice::PreselectedProfile(profiles_, state_));

    const QStringList players = ProfileChoice::PlayerItems(removable_, state_.RemoteDrive);
    rDrive->clear();
    rDrive->addItems(players);
    // -1 is a valid argument here: it clears the selection, and OK then passes an empty drive
    // text.
    rDrive->setCurrentIndex(ProfileChoice::PreselectedPlayer(players, state_.RemoteDrive));

    show();
    // Needed when the window is already open behind others, where show() alone changes nothing.
    raise();
    activateWindow();
}

void mediaProfile::OkClicked()
{
    const auto outcome = ProfileChoice::Accept(state_, profiles_, actions_, sProfile->currentText(),
                                               rDrive->currentText());
    // The window stays open with its selections intact, so the user can choose and click OK again.
    if (outcome == ProfileChoice::Outcome::MustChoose) {
        QMessageBox::information(this, QStringLiteral("Velmora"), ProfileChoice::MustChooseMessage());
        return;
    }
    accept();
}

void mediaProfile::BrowseClicked()
{
    // The folder dialog starts at the selected player, or at "/media" when none is selected.
    const QString start = rDrive->currentText().isEmpty() ? QStringLiteral("/media") : rDrive->currentText();
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Player's mount point"), start);
    if (chosen.isEmpty())
        return;
    // The cleaned form is what gets compared and added: choosing "/media/p/" while "/media/p" is
    // listed selects the existing entry.
    const QString point = QDir::cleanPath(chosen);
    if (rDrive->findText(point) < 0)
        rDrive->addItem(point);
    rDrive->setCurrentIndex(rDrive->findText(point));
}

// Accepting and rejecting both come through here, so Closed is sent either way and carries no
// result.
void mediaProfile::done(int result)
{
    // A handler of the signals sent by QDialog::done may delete the window; the guard detects that
    // before Closed is emitted.
    const QPointer<mediaProfile> guard(this);
    QDialog::done(result);
    if (guard)
        emit Closed();
}
