#pragma once
// Answers a real Qt dialog as a user does: a timer waits for the dialog the
// code under test is blocked in, then presses its button or key.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace qm::test
{

// Runs `answer` on the first modal dialog of type T that comes up while the
// caller waits in it. A dialog that never comes, or one of another kind (a
// question nobody expected), is closed so the test ends, and fails it.
template <typename T> class Answerer
{
public:
    explicit Answerer(std::function<void(T *)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    ~Answerer() { EXPECT_TRUE(m_answered) << "the dialog was not answered"; }
    Answerer(const Answerer &) = delete;
    Answerer &operator=(const Answerer &) = delete;

    bool answered() const { return m_answered; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<T *>(modal); dialog && dialog->isVisible()) {
            m_timer.stop();
            m_answered = true;
            m_answer(dialog);
            return;
        }
        if (modal && !qobject_cast<T *>(modal)) {
            ADD_FAILURE() << "an unexpected dialog: " << modal->metaObject()->className();
            modal->close();
        }
        if (++m_polls > 1000) {
            m_timer.stop();
            ADD_FAILURE() << "no dialog came up";
        }
    }

    std::function<void(T *)> m_answer;
    QTimer m_timer;
    bool m_answered = false;
    int m_polls = 0;
};

inline void pressKey(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

} // namespace qm::test
