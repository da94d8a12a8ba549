#include "gui/texttools/workprogress.h"

#include <QProgressDialog>

namespace qm
{

namespace
{
// QProgressDialog counts in int.
constexpr qint64 kScale = 1000000;
} // namespace

LongWork &LongWork::instance()
{
    // Never destroyed: a QObject destroyed after the application object,
    // at the program's exit, is not safe.
    static LongWork *work = new LongWork;
    return *work;
}

void LongWork::end()
{
    if (--m_depth > 0)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!running())
                emit ended();
        },
        Qt::QueuedConnection);
}

WorkProgress::WorkProgress(QWidget *owner, const QString &label, qint64 total)
    : m_dialog(
          std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, int(kScale), owner)),
      m_total(qMax<qint64>(1, total))
{
    LongWork::instance().begin();
    m_dialog->setObjectName(QStringLiteral("workProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Quillmere"));
    // Modal, so the steps may let events through without the reader
    // starting other work on the same files meanwhile.
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(500);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

WorkProgress::~WorkProgress()
{
    m_dialog->close();
    LongWork::instance().end();
}

bool WorkProgress::advance(qint64 done)
{
    // A modal progress dialog handles the pending events in setValue().
    m_dialog->setValue(int(qMin<qint64>(done, m_total) * kScale / m_total));
    return !m_dialog->wasCanceled();
}

bool WorkProgress::cancelled() const
{
    return m_dialog->wasCanceled();
}

} // namespace qm
