#pragma once

#include <QApplication>
#include <QScopedPointer>
#include <QString>

class QLockFile;

// The application object of a program that runs once per user: the instance that
// first asks isRunning() takes a lock file for its id and keeps it for its lifetime;
// every later instance then sees it running. A lock left by a process that has died is
// taken over.
class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    // The id is the program's own path, so that every start of the same program shares
    // it. Qt 5 applications always have a GUI; GUIenabled is kept for callers.
    QtSingleApplication(int& argc, char** argv, bool GUIenabled = true);
    // The same with an id of the caller's choice.
    QtSingleApplication(const QString& id, int& argc, char** argv);
    ~QtSingleApplication() override;

    // False when this instance holds the lock (taking it now when it is free or stale),
    // true when another living process holds it.
    bool isRunning();

    QString id() const;

    // The lock file of an id: in the user's private runtime folder (0700), named from a
    // hash of the id. Empty when no private folder can be had.
    static QString lockFilePath(const QString& id);

private:
    bool tryTakeLock();

    QString m_id;
    QScopedPointer<QLockFile> m_lock;
    bool m_holdsLock = false;
};
