/*
 * Declares a ScanProgress window that records a press of Cancel as a flag instead of stopping the
 * work itself.
 */
#pragma once

#include "ScanProgress.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The small tool window that shows what a long library operation is doing.
class ScanWnd : public QWidget, public ScanProgress {
    Q_OBJECT
public:
    explicit ScanWnd(QWidget *parent = nullptr);

    void ScanStart(bool CancelButton) override;
    void ScanStop() override;
    void SetCaption(const QString &tCap) override;
    void SetCaption2(const QString &tCap) override;
    bool SetCount(qint64 cur, qint64 Max) override;

    bool CancelClicked() const { return cancelClicked_; }

    QLabel *Label1;
    QProgressBar *ProgBar;
    QLabel *Label2;
    QPushButton *Cancel;

private:
    // Cleared by ScanStart but not by ScanStop, so the answer outlasts the window's closing until
    // the next start.
    bool cancelClicked_ = false;
};
