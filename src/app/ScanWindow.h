#pragma once

#include "discovery/ScanProgress.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The small tool window that shows what a long library operation is doing.
class ScanWindow : public QWidget, public ScanProgress {
    Q_OBJECT
public:
    explicit ScanWindow(QWidget *parent = nullptr);

    void ScanStart(bool withCancel) override;
    void ScanStop() override;
    void SetCaption(const QString &caption) override;
    void SetCaption2(const QString &caption) override;
    bool SetCount(qint64 done, qint64 total) override;

    bool CancelClicked() const { return cancelClicked_; }

signals:
    // Either line of text changed; observers read the labels.
    void textChanged();

public:

    QLabel *captionLabel;
    QProgressBar *progressBar;
    QLabel *detailLabel;
    QPushButton *cancelButton;

private:
    bool cancelClicked_ = false;
};
