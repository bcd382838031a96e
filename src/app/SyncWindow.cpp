/*
 * Shows how a sync is getting on and puts its messages and questions to the user. Step, rate,
 * progress and plan are pushed in from outside; a wish to stop goes back through cancelRequested,
 * sent by the Cancel button or by closing the window mid-sync. LockSync tells the window whether a
 * sync is running, ShowWindow readies it for a run, and Unload clears and hides it so that it can
 * be shown again.
 */
#include "SyncWindow.h"

#include "widgets/ShownText.h"
#include "widgets/WindowSize.h"
#include "widgets/WrappedLabel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *centredLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The step label wraps a long file name within the window's default width.
constexpr int kStepWidth = 356;
constexpr QSize kDesignedSize(380, 170);

} // namespace

SyncWindow::SyncWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Sync Media"));
    headingLabel = centredLabel(QStringLiteral("Now Syncing media to mobile library..."), this);
    rateLabel = centredLabel(QString(), this);
    progressBar = new QProgressBar(this);
    // A full bar is 1000, so one step is a tenth of a percent; values given to SetProgress are on
    // this scale.
    progressBar->setRange(0, 1000);
    progressBar->setTextVisible(false);
    percentLabel = new QLabel(QStringLiteral("0%"), this);
    // The bar keeps its length from 0% to 100%.
    percentLabel->setMinimumWidth(percentLabel->fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    percentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stepLabel = centredLabel(QString(), this);
    planLabel = centredLabel(QString(), this);
    planLabel->setWordWrap(true);
    Cancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addWidget(rateLabel);
    auto *bar = new QHBoxLayout;
    bar->addWidget(progressBar, 1);
    bar->addWidget(percentLabel);
    layout->addLayout(bar);
    layout->addWidget(stepLabel);
    layout->addWidget(planLabel);
    layout->addWidget(Cancel, 0, Qt::AlignHCenter);
    resizeToDesigned(this, kDesignedSize);

    connect(Cancel, &QPushButton::clicked, this, [this] {
        // Disabled at the first click, so the button sends no second request until ShowWindow
        // enables it again.
        Cancel->setEnabled(false);
        emit cancelRequested();
    });
}

void SyncWindow::LockSync(bool enabled)
{
    // The argument says whether syncing is allowed, the reverse of the flag: LockSync(false) marks
    // a sync as running, and closing the window then cancels it.
    syncing_ = !enabled;
}

void SyncWindow::ShowWindow()
{
    Cancel->setEnabled(true);
    // The first time over the middle of the window that starts the sync, as a dialog opens.
    if (!placed_ && parentWidget()) {
        // Subtracting the window's own centre turns the wanted centre into a top left corner: a
        // 380 x 170 window has its centre at (189, 84), so over (800, 500) it moves to (611, 416).
        // Later showings keep the place the user left it in.
        move(parentWidget()->window()->geometry().center() - rect().center());
        placed_ = true;
    }
    planLabel->clear();
    show();
    raise();
}

void SyncWindow::SetStep(const QString &text)
{
    setWrappedText(stepLabel, text, kStepWidth);
}

void SyncWindow::SetRate(const QString &text)
{
    rateLabel->setText(text);
}

void SyncWindow::SetProgress(std::optional<int> barValue, const QString &perc)
{
    // Without a value the bar stays where it is and only the text changes.
    if (barValue)
        progressBar->setValue(*barValue);
    percentLabel->setText(perc);
}

void SyncWindow::SelectItem(const QString &, bool)
{
    // The mobile library's list shows the item being handled.
}

void SyncWindow::ShowMessage(const SyncMessage &message)
{
    // A box over a hidden window would have nothing to sit on, so it goes over the parent widget
    // instead. With no function set the message is dropped.
    if (showMessage)
        showMessage(isVisible() ? this : parentWidget(), message);
}

void SyncWindow::MessageBox(QWidget *parent, const SyncMessage &message)
{
    const QString title = message.Title.isEmpty() ? QStringLiteral("Velmora") : message.Title;
    // Kinds other than Information and Warning are shown without an icon.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (message.Kind == SyncMessage::Icon::Information)
        icon = QMessageBox::Information;
    else if (message.Kind == SyncMessage::Icon::Warning)
        icon = QMessageBox::Warning;
    QMessageBox box(icon, title, shownText(message.ShownText(SyncMessage::kShownDetails)),
                    QMessageBox::Ok, parent);
    box.exec();
}

void SyncWindow::ShowPlan(const SyncPlan &plan)
{
    // Two parts to a line, so no part is broken across lines.
    const QStringList parts = plan.SummaryParts();
    QStringList lines;
    // Five parts give lines of two, two and one, since mid() stops at the end of the list.
    for (qsizetype i = 0; i < parts.size(); i += 2)
        lines.append(parts.mid(i, 2).join(QStringLiteral("   ")));
    planLabel->setText(lines.join(QLatin1Char('\n')));
}

bool SyncWindow::ConfirmDeletion(const SyncPlan &plan)
{
    // With no question function set the answer is no, so deletion is never confirmed by default.
    return askQuestion && askQuestion(isVisible() ? this : parentWidget(), plan.ConfirmationText());
}

bool SyncWindow::Question(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Velmora"), shownText(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Enter answers No, so a deletion takes a deliberate Yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void SyncWindow::Unload()
{
    percentLabel->clear();
    rateLabel->clear();
    // Hiding sends no close event, so this cannot raise cancelRequested through closeEvent.
    hide();
}

void SyncWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window mid-sync stops the sync the way Cancel does.
    if (syncing_) {
        Cancel->setEnabled(false);
        emit cancelRequested();
    }
    // The window goes away without waiting for the sync to end; a message that comes later opens
    // over the parent, because ShowMessage tests isVisible().
    event->accept();
}
