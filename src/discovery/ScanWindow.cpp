#include "ScanWindow.h"

#include "widgets/Twips.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <limits>

ScanWindow::ScanWindow(std::function<void()> yield, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      yield_(std::move(yield))
{
    setWindowTitle(QStringLiteral("Scanning for media..."));
    captionLabel = new QLabel(QStringLiteral("Scanning for supported media. Please wait..."), this);
    captionLabel->setAlignment(Qt::AlignCenter);
    captionLabel->setWordWrap(true);
    ProgBar = new QProgressBar(this);
    ProgBar->setTextVisible(false);
    detailLabel = new QLabel(this);
    detailLabel->setAlignment(Qt::AlignCenter);
    Cancel = new QPushButton(QStringLiteral("&Cancel"), this);

    placeTwips(captionLabel, 240, 120, 2535, 375);
    placeTwips(ProgBar, 120, 600, 2775, 255);
    placeTwips(detailLabel, 120, 840, 2775, 255);
    placeTwips(Cancel, 840, 1200, 1335, 375);
    setFixedSize(twips(3015), twips(1170) - kTitleBarPx);
    move(twips(6030), twips(5310));

    connect(Cancel, &QPushButton::clicked, this, [this] { cancelClicked_ = true; });
}

void ScanWindow::yieldToEvents() const
{
    if (yield_)
        yield_();
}

void ScanWindow::ScanStart(bool CancelButton)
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

void ScanWindow::ScanStop()
{
    hide();
    setFixedSize(twips(3015), twips(1170) - kTitleBarPx);
}

void ScanWindow::SetCaption(const QString &tCap)
{
    captionLabel->setText(tCap);
    yieldToEvents();
}

void ScanWindow::SetCaption2(const QString &tCap)
{
    detailLabel->setText(tCap);
    yieldToEvents();
}

bool ScanWindow::SetCount(qint64 cur, qint64 Max)
{
    // The bar holds ints; scale large counts so any library size shows sensibly.
    constexpr qint64 kLimit = std::numeric_limits<int>::max();
    const qint64 divisor = Max > kLimit ? Max / kLimit + 1 : 1;
    ProgBar->setRange(0, static_cast<int>(Max / divisor));
    ProgBar->setValue(static_cast<int>(qBound<qint64>(0, cur, Max) / divisor));
    return cancelClicked_;
}
