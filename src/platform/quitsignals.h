#pragma once
// The signals that ask a program to end (SIGTERM at a logout or from kill,
// SIGINT, SIGHUP) turned into a Qt signal on the user-interface thread, so
// the program can run its own shutdown instead of dying mid-feed. The
// handler only writes the signal's number into a socket pair; a socket
// notifier reads it in the event loop.
//
// The first such signal also sets a deadline (SIGALRM at its default): a
// program whose event loop does not come round to the shutdown in time
// (stuck in a system call, say) still ends, as it was asked to.

#include <QObject>

class QSocketNotifier;

namespace qm
{

class QuitSignals final : public QObject
{
    Q_OBJECT
public:
    static constexpr unsigned kDeadlineSeconds = 10;

    // Installs the handlers; one object per program.
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};

// A write past the file-size limit (ulimit -f) fails with EFBIG, and is
// reported like any failed write, instead of ending the program with
// SIGXFSZ. The signal is caught, not ignored, so programs started from here
// get its default back.
void failWritesPastSizeLimit();

} // namespace qm
