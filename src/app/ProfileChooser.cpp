/*
 * Lets the user pick a profile and the player's mount point, then hands both to
 * ProfileChoice::Accept, whose outcome decides whether the window closes. The constructor leaves
 * both boxes empty; PopulateProfileList, called directly or through FirstTimeRun, fills them and
 * shows the window. Browse puts its folder into the player box, so OK reads the mount point from
 * one place however it was picked. OK, Escape and the title bar's close button all end in done,
 * which emits Closed.
 */
#include "ProfileChooser.h"

#include "device/ActiveProfile.h"
#include "device/ProfileChoice.h"
#include "device/ProfileList.h"
#include "widgets/WindowSize.h"
#include "widgets/WrappedLabel.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The designed size without the title bar (4680 x 2370 twips), first place (4065, 3975
// twips) and the width of the prompt (4335 twips).
constexpr QSize kDesignedSize(312, 135);
// At 15 twips to the pixel, 4065 / 15 = 271 and 3975 / 15 = 265; the prompt's 4335 / 15 gives 289.
constexpr QPoint kDesignedPlace(271, 265);
constexpr int kPromptWidth = 289;

QString chooseFolderWithDialog(QWidget *parent, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Player's mount point"), start);
}

} // namespace

// The active profile and the profile list are kept as references and must outlive the window; the
// stored key, actions and volumes are held by value.
ProfileChooser::ProfileChooser(const ActiveProfile &active, QString storedProfileKey,
                               const ProfileList &profiles, DeviceActions actions,
                               QList<RemovableVolume> removableVolumes, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      active_(active), storedKey_(std::move(storedProfileKey)), profiles_(profiles), actions_(std::move(actions)),
      removable_(std::move(removableVolumes)), folderPicker_(&chooseFolderWithDialog)
{
    setWindowTitle(QStringLiteral("Media Profile"));

    promptLabel = new QLabel(this);
    promptLabel->setAlignment(Qt::AlignCenter);
    setWrappedText(promptLabel,
                   QStringLiteral("Select the media profile that you are connecting through the USB "
                                  "port of your computer."),
                   kPromptWidth);
    profileBox = new QComboBox(this);
    // A mount point takes the place of the designed drive letter.
    playerLabel = new QLabel(QStringLiteral("Player folder:"), this);
    playerBox = new QComboBox(this);
    playerLabel->setBuddy(playerBox);
    browseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    okButton = new QPushButton(QStringLiteral("&Ok"), this);
    okButton->setDefault(true);
    okButton->setMinimumSize(129, 33);

    auto *playerRow = new QHBoxLayout;
    playerRow->addWidget(playerLabel);
    playerRow->addWidget(playerBox, 1);
    playerRow->addWidget(browseButton);
    auto *choices = new QVBoxLayout;
    choices->setContentsMargins(16, 0, 16, 0);
    choices->addWidget(profileBox);
    choices->addLayout(playerRow);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel);
    layout->addLayout(choices);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    resizeToDesigned(this, kDesignedSize);
    move(kDesignedPlace);

    connect(okButton, &QPushButton::clicked, this, &ProfileChooser::OkClicked);
    connect(browseButton, &QPushButton::clicked, this, &ProfileChooser::BrowseClicked);
}

void ProfileChooser::FirstTimeRun()
{
    // Stays set until a choice is accepted, so closing the window without one leaves the first run
    // pending for the next OK.
    firstRun_ = true;
    PopulateProfileList();
}

void ProfileChooser::PopulateProfileList()
{
    profileBox->clear();
    profileBox->addItems(ProfileChoice::ProfileItems(profiles_));
    profileBox->setCurrentIndex(ProfileChoice::PreselectedProfile(profiles_, active_, storedKey_));

    // The volumes are those given at construction, so showing the window again does not look for
    // newly mounted ones, and folders added by Browse are dropped by the clear below.
    const QList<ProfileChoice::PlayerItem> players = ProfileChoice::PlayerItems(removable_, active_.RemoteDrive());
    playerBox->clear();
    for (const ProfileChoice::PlayerItem &player : players)
        playerBox->addItem(player.Text, player.MountPoint);
    playerBox->setCurrentIndex(ProfileChoice::PreselectedPlayer(players, active_.RemoteDrive()));

    show();
    raise();
    activateWindow();
}

void ProfileChooser::OkClicked()
{
    const auto outcome = ProfileChoice::Accept(active_, storedKey_, firstRun_, profiles_, actions_,
                                               profileBox->currentText(), chosenPlayer());
    // The window stays open and firstRun_ keeps its value, so the next OK is judged on the same
    // terms.
    if (outcome == ProfileChoice::Outcome::MustChoose) {
        QMessageBox::information(this, QStringLiteral("Velmora"), ProfileChoice::MustChooseMessage());
        return;
    }
    // Cleared before accept(), because Closed goes out inside that call; a handler that calls
    // FirstTimeRun again would otherwise have its flag wiped afterwards.
    firstRun_ = false;
    accept();
}

QString ProfileChooser::chosenPlayer() const
{
    // Reads the item's data, not its visible text. With no current item the data is an invalid
    // QVariant, which converts to an empty string.
    return playerBox->currentData().toString();
}

void ProfileChooser::BrowseClicked()
{
    const QString current = chosenPlayer();
    const QString start = current.isEmpty() ? QStringLiteral("/media") : current;
    // Calling an empty std::function would throw, so a missing picker counts as a cancelled
    // dialog.
    const QString chosen = folderPicker_ ? folderPicker_(this, start) : QString();
    if (chosen.isEmpty())
        return;
    // Cleaning makes "/media/player/" and "/media/player" the same, so findData recognises a
    // folder that is already listed and no second item is added.
    const QString point = QDir::cleanPath(chosen);
    if (playerBox->findData(point) < 0)
        playerBox->addItem(point, point);
    playerBox->setCurrentIndex(playerBox->findData(point));
}

void ProfileChooser::done(int result)
{
    // A slot run by QDialog::done may delete this window. The guard is then null, and Closed is
    // not emitted from a destroyed object.
    const QPointer<ProfileChooser> guard(this);
    QDialog::done(result);
    if (guard)
        emit Closed(result == QDialog::Accepted);
}
