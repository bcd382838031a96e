/*
 * A Qt tool window behind the ScanProgress calls, with a press of Cancel kept as a flag for the
 * working code to poll.
 */
#pragma once

#include "ScanProgress.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The small tool window that shows what a long library operation is doing.
class ScanWindow : public QWidget, public ScanProgress {
    Q_OBJECT
public:
    explicit ScanWindow(QWidget *parent = nullptr);

    void ScanStart(bool CancelButton) override;
    void ScanStop() override;
    void SetCaption(const QString &caption) override;
    void SetCaption2(const QString &caption) override;
    bool SetCount(qint64 cur, qint64 Max) override;

    bool CancelClicked() const { return cancelClicked_; }

    QLabel *captionLabel;
    QProgressBar *ProgBar;
    QLabel *detailLabel;
    QPushButton *Cancel;

private:
    // Set by a click and cleared by ScanStart; ScanStop leaves it, so it can still be read after
    // the window closes.
    bool cancelClicked_ = false;
};
