#pragma once

#include "sync/SyncView.h"

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The sync window "Sync Media": the current step, the copy progress with its percentage,
// the transfer rate and a Cancel button. It shows what the sync engine reports; the main
// window's controls and the mobile library's list follow the sync elsewhere.
class SyncWindow : public QWidget, public SyncView {
    Q_OBJECT
public:
    explicit SyncWindow(QWidget *parent = nullptr);

    // Shows the end-of-sync message; a message box unless a test replaces it.
    std::function<void(QWidget *, const SyncMessage &)> showMessage = &SyncWindow::MessageBox;
    // Asks a Yes/No question (before a large deletion); a message box unless a test
    // replaces it. True for Yes.
    std::function<bool(QWidget *, const QString &)> askQuestion = &SyncWindow::Question;

    void LockSync(bool enabled) override;
    void ShowWindow() override;
    void SetStep(const QString &text) override;
    void SetRate(const QString &text) override;
    void SetProgress(std::optional<int> barValue, const QString &perc) override;
    void SelectItem(const QString &key, bool selected) override;
    void ShowMessage(const SyncMessage &message) override;
    void Unload() override;
    void ShowPlan(const SyncPlan &plan) override;
    bool ConfirmDeletion(const SyncPlan &plan) override;

    static void MessageBox(QWidget *parent, const SyncMessage &message);
    static bool Question(QWidget *parent, const QString &text);

    QLabel *headingLabel;
    QLabel *rateLabel;
    QProgressBar *progressBar;
    QLabel *percentLabel;
    QLabel *stepLabel;
    QLabel *planLabel;
    QPushButton *Cancel;

signals:
    // The user pressed Cancel or closed the window while a sync runs.
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool syncing_ = false;
    bool placed_ = false;
};
