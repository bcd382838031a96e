/*
 * Shows the profile chooser window and passes the user's selection on to ProfileChoice, which
 * decides what the lists hold and what OK does. The window is filled and shown by
 * PopulateProfileList, directly or through FirstTimeRun, which first marks the run as a first one.
 * OK either keeps the window open with a message or accepts it, and closing ends in done(), which
 * reports the result through Closed.
 */
#include "ProfileChooser.h"

#include "ActiveProfile.h"
#include "ProfileChoice.h"
#include "ProfileList.h"
#include "widgets/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

QString chooseFolderWithDialog(QWidget *parent, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Player's mount point"), start);
}

} // namespace

// CustomizeWindowHint turns off the default title bar set, so only the title and close button
// asked for here appear. The labels, boxes and buttons are children of the dialog, which deletes
// them with itself.
ProfileChooser::ProfileChooser(const ActiveProfile &active, QString storedProfileKey,
                               const ProfileList &profiles, DeviceActions actions,
                               QStringList removableMountPoints, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      active_(active), storedKey_(std::move(storedProfileKey)), profiles_(profiles), actions_(std::move(actions)),
      removable_(std::move(removableMountPoints)), folderPicker_(&chooseFolderWithDialog)
{
    setWindowTitle(QStringLiteral("Media Profile"));
    // Wider than designed: a mount point is longer than a drive letter.
    setFixedSize(twips(6120), twips(2370));
    move(twips(4065), twips(3975));

    promptLabel = new QLabel(QStringLiteral("Select the media profile that you are connecting through the USB "
                                            "port of your computer."), this);
    promptLabel->setAlignment(Qt::AlignCenter);
    promptLabel->setWordWrap(true);
    placeTwips(promptLabel, 120, 120, 5775, 495);
    profileBox = new QComboBox(this);
    placeTwips(profileBox, 480, 840, 5175, 315);
    playerLabel = new QLabel(QStringLiteral("USB Drive Letter:"), this);
    placeTwips(playerLabel, 480, 1230, 1635, 255);
    playerBox = new QComboBox(this);
    placeTwips(playerBox, 2160, 1200, 2415, 315);
    browseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    placeTwips(browseButton, 4680, 1200, 975, 315);
    okButton = new QPushButton(QStringLiteral("&Ok"), this);
    placeTwips(okButton, 2040, 1680, 1935, 495);
    // Lets Enter trigger OK.
    okButton->setDefault(true);

    connect(okButton, &QPushButton::clicked, this, &ProfileChooser::OkClicked);
    connect(browseButton, &QPushButton::clicked, this, &ProfileChooser::BrowseClicked);
}

void ProfileChooser::FirstTimeRun()
{
    firstRun_ = true;
    PopulateProfileList();
}

void ProfileChooser::PopulateProfileList()
{
    // Cleared first because this may run again on the same window, and addItems appends.
    profileBox->clear();
    profileBox->addItems(ProfileChoice::ProfileItems(profiles_));
    profileBox->setCurrentIndex(ProfileChoice::PreselectedProfile(profiles_, active_, storedKey_));

    const QStringList players = ProfileChoice::PlayerItems(removable_, active_.RemoteDrive());
    playerBox->clear();
    playerBox->addItems(players);
    // An index of -1 leaves the box without a selection, so its current text is empty.
    playerBox->setCurrentIndex(ProfileChoice::PreselectedPlayer(players, active_.RemoteDrive()));

    // show() does nothing for a window that is already visible; the two calls after it bring such
    // a window to the front.
    show();
    raise();
    activateWindow();
}

void ProfileChooser::OkClicked()
{
    const auto outcome = ProfileChoice::Accept(active_, storedKey_, firstRun_, profiles_, actions_,
                                               profileBox->currentText(), playerBox->currentText());
    // Returning here leaves firstRun_ set, so the next OK is still handled as a first run.
    if (outcome == ProfileChoice::Outcome::MustChoose) {
        QMessageBox::information(this, QStringLiteral("Velmora"), ProfileChoice::MustChooseMessage());
        return;
    }
    // Cleared before accept(), which ends in Closed: a handler may delete the window, so members
    // must not be touched afterwards.
    firstRun_ = false;
    accept();
}

void ProfileChooser::BrowseClicked()
{
    const QString start = playerBox->currentText().isEmpty() ? QStringLiteral("/media") : playerBox->currentText();
    // An empty picker acts like a cancelled dialog: the path is empty and the selection stays as
    // it was.
    const QString chosen = folderPicker_ ? folderPicker_(this, start) : QString();
    if (chosen.isEmpty())
        return;
    // Cleaning drops a trailing slash, so "/media/p/" finds an existing "/media/p" entry and adds
    // no second one.
    const QString point = QDir::cleanPath(chosen);
    if (playerBox->findText(point) < 0)
        playerBox->addItem(point);
    playerBox->setCurrentIndex(playerBox->findText(point));
}

void ProfileChooser::done(int result)
{
    // QDialog::done emits signals whose handlers may delete this window. The guard then turns null
    // and Closed is not emitted from a destroyed object.
    const QPointer<ProfileChooser> guard(this);
    QDialog::done(result);
    if (guard)
        emit Closed(result == QDialog::Accepted);
}
