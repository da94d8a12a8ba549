#pragma once
// Long work done in steps on the user-interface thread: after half a second
// a progress dialog with a cancel button shows, and each step lets the
// windows paint and answer, so nothing freezes. Short work shows nothing.

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace qm
{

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
