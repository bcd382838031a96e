#pragma once

#include <QObject>

#include <memory>

struct libmnt_monitor;
class QSocketNotifier;

// Tells, on the thread that owns it, that the kernel's mount table has changed. libmount's
// monitor descriptor sits on a QSocketNotifier, so nothing polls.
class LibmountWatch : public QObject {
    Q_OBJECT
public:
    explicit LibmountWatch(QObject *parent = nullptr);
    ~LibmountWatch() override;

    // False when the monitor could not be opened; Changed is then never emitted.
    bool isOpen() const { return notifier_ != nullptr; }

signals:
    void Changed();

private:
    struct MonitorDeleter {
        void operator()(libmnt_monitor *monitor) const;
    };

    void drain();

    std::unique_ptr<libmnt_monitor, MonitorDeleter> monitor_;
    QSocketNotifier *notifier_ = nullptr;
};
