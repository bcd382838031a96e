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
    progressBar = new QProgressBar(this);
    progressBar->setTextVisible(false);
    progressBar->setFixedHeight(17);
    detailLabel = new QLabel(this);
    detailLabel->setAlignment(Qt::AlignCenter);
    // Shown only when a caller asks for it.
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setMinimumWidth(89);
    cancelButton->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addWidget(captionLabel);
    layout->addWidget(progressBar);
    layout->addWidget(detailLabel);
    layout->addWidget(cancelButton, 0, Qt::AlignHCenter);
    resizeToDesigned(this, kDesignedSize);
    move(kDesignedPlace);

    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelClicked_ = true; });
}

void ScanWindow::ScanStart(bool withCancel)
{
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    cancelClicked_ = false;
    if (isVisible())
        return;  // a second start keeps the window and its Cancel button as they are
    cancelButton->setVisible(withCancel);
    resizeToDesigned(this, kDesignedSize);
    show();
    raise();
}

void ScanWindow::ScanStop()
{
    hide();
    cancelButton->hide();
}

void ScanWindow::SetCaption(const QString &caption)
{
    setWrappedText(captionLabel, shownText(caption), kCaptionWidth);
    emit textChanged();
}

void ScanWindow::SetCaption2(const QString &caption)
{
    detailLabel->setText(shownText(caption));
    emit textChanged();
}

bool ScanWindow::SetCount(qint64 done, qint64 total)
{
    // The bar holds ints; scale large counts so any library size shows sensibly.
    constexpr qint64 kLimit = std::numeric_limits<int>::max();
    const qint64 divisor = total > kLimit ? total / kLimit + 1 : 1;
    progressBar->setRange(0, static_cast<int>(total / divisor));
    progressBar->setValue(static_cast<int>(qBound<qint64>(0, done, total) / divisor));
    return cancelClicked_;
}
