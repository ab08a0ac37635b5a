#pragma once
// One configurator per program folder. The first start on a folder holds the folder's instance
// lock and listens on a local socket named after the folder; a later start on the same folder
// finds the lock held, asks the running one over that socket to bring its window to the front,
// and ends. Starts on two different program folders do not meet.
#include "base/FolderLock.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace cfr {

// The instance lock file in the program folder.
inline constexpr const char* InstanceLockFileName = ".cfr4810-instance.lock";

// The main window's entry for a start whose running configurator does not answer (%1 folder,
// %2 the process).
inline constexpr int NotAnsweringEntry = 77;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First,      // this process runs the program folder (it holds the lock, or no lock file
                    // can be made there and nothing can be shared anyway)
        HandedOver, // another process runs it and has brought its window to the front
        NoAnswer,   // another live process holds the lock but did not answer in time
    };

    explicit SingleInstance(const QString& programDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the instance lock, or hands over to the process holding it, waiting at most
    // answerMs for its answer. As First, the process listens for later starts from here on.
    Start start(int answerMs = 3000);

    // After HandedOver or NoAnswer: the instance lock, naming the process that runs the program
    // folder (lockHolderText in text/Messages.h says it in words).
    const FolderLock& lock() const { return m_lock; }
    // The local socket name of a program folder: the same for every path that leads to it.
    static QString serverName(const QString& programDir);
    // As a later start does it: asks the process listening for programDir to bring its window
    // to the front; true when it said it did.
    static bool requestRaise(const QString& programDir, int answerMs);

signals:
    // A later start on the same program folder asks for the window.
    void raiseRequested();

private:
    void listen();

    QString m_programDir;
    FolderLock m_lock;
    QLocalServer* m_server = nullptr;
};

} // namespace cfr
