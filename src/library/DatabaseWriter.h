#pragma once

#include <QObject>

#include <memory>

class DatabaseWriteJob;
class LibraryStore;

// Writes Db.txt off the owner thread as the library changes. A write asked for while one runs
// is made once that one ends, and any number of such asks make one write. Finish, at
// shutdown, waits for the write in progress and then writes the file as the library stands,
// so the program ends with the file whole and current.
class DatabaseWriter : public QObject {
    Q_OBJECT
public:
    explicit DatabaseWriter(LibraryStore &store, QObject *parent = nullptr);
    ~DatabaseWriter() override;

    // Owner thread: a write of the library as it stands when the write starts.
    void Request();
    // Owner thread: the last write, completed before it returns; true when the file was written.
    bool Finish();
    // A write runs or waits.
    bool Busy() const { return job_ != nullptr || pending_; }

signals:
    // A write has ended (on the owner thread).
    void Written(bool ok);

private:
    void start();
    void ended();

    LibraryStore &store_;
    std::unique_ptr<DatabaseWriteJob> job_;
    bool pending_ = false;
};
