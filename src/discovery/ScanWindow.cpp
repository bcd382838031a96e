#include "ScanWindow.h"

#include "widgets/ShownText.h"
#include "widgets/WindowSize.h"
#include "widgets/WrappedLabel.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// The designed size without the title bar (3015 x 1170 twips) and first place (6030, 5310
// twips).
constexpr QSize kDesignedSize(201, 55);
constexpr QPoint kDesignedPlace(402, 354);
// The designed width of the caption (2535 twips).
constexpr int kCaptionWidth = 169;

} // namespace

ScanWindow::ScanWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Scanning for media..."));
    captionLabel = new QLabel(this);
    captionLabel->setAlignment(Qt::AlignCenter);
    setWrappedText(captionLabel, QStringLiteral("Scanning for supported media. Please wait..."),
                   kCaptionWidth);
    ProgBar = new QProgressBar(this);
    ProgBar->setTextVisible(false);
    ProgBar->setFixedHeight(17);
    detailLabel = new QLabel(this);
    detailLabel->setAlignment(Qt::AlignCenter);
    // Shown only when a caller asks for it.
    Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    Cancel->setMinimumWidth(89);
    Cancel->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(captionLabel);
    layout->addWidget(ProgBar);
    layout->addWidget(detailLabel);
    layout->addWidget(Cancel, 0, Qt::AlignHCenter);
    resizeToDesigned(this, kDesignedSize);
    move(kDesignedPlace);

    connect(Cancel, &QPushButton::clicked, this, [this] { cancelClicked_ = true; });
}

void ScanWindow::ScanStart(bool CancelButton)
{
    ProgBar->setRange(0, 100);
    ProgBar->setValue(0);
    cancelClicked_ = false;
    if (isVisible())
        return;  // a second start keeps the window and its Cancel button as they are
    Cancel->setVisible(CancelButton);
    resizeToDesigned(this, kDesignedSize);
    show();
    raise();
}

void ScanWindow::ScanStop()
{
    hide();
    Cancel->hide();
}

void ScanWindow::SetCaption(const QString &caption)
{
    setWrappedText(captionLabel, shownText(caption), kCaptionWidth);
}

void ScanWindow::SetCaption2(const QString &caption)
{
    detailLabel->setText(shownText(caption));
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
