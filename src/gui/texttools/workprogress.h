#pragma once
// Long work done in steps on the user-interface thread: after half a second
// a progress dialog with a cancel button shows, and each step lets the
// windows paint and answer, so nothing freezes. Short work shows nothing.

#include <QObject>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace qm
{

// Whether long work runs: what arrives from outside meanwhile (a file
// handed over by a later start) waits for its end instead of landing in the
// middle of it, as the steps let events through.
class LongWork : public QObject
{
    Q_OBJECT
public:
    static LongWork &instance();
    bool running() const { return m_depth > 0; }

signals:
    // The last long work ended. Emitted from the event loop, so the code
    // that ran the work has finished with its results by then.
    void ended();

private:
    friend class WorkProgress;
    LongWork() = default;
    void begin() { ++m_depth; }
    void end();

    int m_depth = 0;
};

// Long work is running from the construction to the destruction.
class WorkProgress
{
public:
    WorkProgress(QWidget *owner, const QString &label, qint64 total);
    ~WorkProgress();
    WorkProgress(const WorkProgress &) = delete;
    WorkProgress &operator=(const WorkProgress &) = delete;

    // Reports `done` steps of the total; false once the user has cancelled.
    bool advance(qint64 done);
    bool cancelled() const;

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    qint64 m_total;
};

} // namespace qm
