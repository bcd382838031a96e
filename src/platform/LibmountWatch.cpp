#include "LibmountWatch.h"

#include <QSocketNotifier>

#include <libmount/libmount.h>

void LibmountWatch::MonitorDeleter::operator()(libmnt_monitor *monitor) const
{
    mnt_unref_monitor(monitor);
}

LibmountWatch::LibmountWatch(QObject *parent) : QObject(parent), monitor_(mnt_new_monitor())
{
    if (!monitor_ || mnt_monitor_enable_kernel(monitor_.get(), 1) != 0)
        return;
    const int fd = mnt_monitor_get_fd(monitor_.get());
    if (fd < 0)
        return;
    notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LibmountWatch::drain);
}

LibmountWatch::~LibmountWatch()
{
    // The notifier must let go of the descriptor before libmount closes it.
    delete notifier_;
}

void LibmountWatch::drain()
{
    // Several mounts may have changed at once; one look at the table covers them all.
    bool changed = false;
    for (int i = 0; i < 1000 && mnt_monitor_next_change(monitor_.get(), nullptr, nullptr) == 0; ++i)
        changed = true;
    if (changed)
        emit Changed();
}
