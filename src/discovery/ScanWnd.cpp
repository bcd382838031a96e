/*
 * Shows progress in a fixed-size tool window laid out at twip positions. ScanStart resets the bar
 * and the cancel flag before showing it, and ScanStop hides it. The Cancel button only sets the
 * flag, which SetCount returns, so the working code learns of a click at its next count.
 */
#include "ScanWnd.h"

#include "app/EventYield.h"
#include "app/Twips.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <limits>

ScanWnd::ScanWnd(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Scanning for media..."));
    Label1 = new QLabel(QStringLiteral("Scanning for supported media. Please wait..."), this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    ProgBar = new QProgressBar(this);
    ProgBar->setTextVisible(false);
    Label2 = new QLabel(this);
    Label2->setAlignment(Qt::AlignCenter);
    Cancel = new QPushButton(QStringLiteral("&Cancel"), this);

    placeTwips(Label1, 240, 120, 2535, 375);
    placeTwips(ProgBar, 120, 600, 2775, 255);
    placeTwips(Label2, 120, 840, 2775, 255);
    placeTwips(Cancel, 840, 1200, 1335, 375);
    // The Cancel button starts at 1200 twips, below this height, so it stays out of sight until
    // ScanStart grows the window.
    setFixedSize(twips(3015), twips(1170) - kTitleBarPx);
    move(twips(6030), twips(5310));

    connect(Cancel, &QPushButton::clicked, this, [this] { cancelClicked_ = true; });
}

void ScanWnd::ScanStart(bool CancelButton)
{
    ProgBar->setRange(0, 100);
    ProgBar->setValue(0);
    cancelClicked_ = false;
    if (isVisible())
        return;  // a second start keeps the window and its Cancel button as they are
    if (CancelButton)
        setFixedSize(twips(3015), twips(2055) - kTitleBarPx);
    show();
    raise();
    yieldToEvents();
}

void ScanWnd::ScanStop()
{
    hide();
    // Back to the short height, so a later start without Cancel does not show the button.
    setFixedSize(twips(3015), twips(1170) - kTitleBarPx);
}

void ScanWnd::SetCaption(const QString &tCap)
{
    Label1->setText(tCap);
    yieldToEvents();
}

void ScanWnd::SetCaption2(const QString &tCap)
{
    Label2->setText(tCap);
    yieldToEvents();
}

bool ScanWnd::SetCount(qint64 cur, qint64 Max)
{
    // The bar holds ints; scale large counts so any library size shows sensibly.
    constexpr qint64 kLimit = std::numeric_limits<int>::max();
    // The added 1 makes up for the rounded-down quotient: a Max of 3000000000 gives divisor 2 and
    // a range of 1500000000, which fits an int.
    const qint64 divisor = Max > kLimit ? Max / kLimit + 1 : 1;
    ProgBar->setRange(0, static_cast<int>(Max / divisor));
    ProgBar->setValue(static_cast<int>(qBound<qint64>(0, cur, Max) / divisor));
    return cancelClicked_;
}
