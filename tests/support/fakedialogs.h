#pragma once
// Scriptable stand-in for the dialogs: tests queue the answers and read back
// what was asked.

#include "platform/dialogs.h"

#include <QList>
#include <deque>
#include <functional>

namespace qm::test
{

class FakeDialogs final : public Dialogs
{
public:
    std::deque<MsgResult> messageAnswers; // default: Ok / No
    std::deque<QString> openAnswers;      // default: cancelled
    std::deque<QString> saveAnswers;
    std::deque<std::optional<QFont>> fontAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    // Runs with the chosen path just before the open dialog returns it.
    std::function<void(const QString &)> beforeOpenReturns;

    QList<MessageRequest> messages;
    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;

    MsgResult message(QWidget *, const MessageRequest &request) override
    {
        messages.append(request);
        if (!messageAnswers.empty()) {
            MsgResult r = messageAnswers.front();
            messageAnswers.pop_front();
            return r;
        }
        return request.buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::No;
    }
    QString openFile(QWidget *, const FileDialogRequest &request) override
    {
        openRequests.append(request);
        QString chosen = take(openAnswers);
        if (beforeOpenReturns && !chosen.isEmpty())
            beforeOpenReturns(chosen);
        return chosen;
    }
    QString saveFile(QWidget *, const FileDialogRequest &request) override
    {
        saveRequests.append(request);
        return take(saveAnswers);
    }
    std::optional<QFont> chooseFont(QWidget *, const QFont &) override { return take(fontAnswers); }
    std::optional<QColor> chooseColor(QWidget *, const QColor &) override
    {
        return take(colorAnswers);
    }

private:
    // The next queued answer; with none left, the dialog was cancelled.
    template <typename T> static T take(std::deque<T> &q)
    {
        if (q.empty())
            return {};
        T r = q.front();
        q.pop_front();
        return r;
    }
};

} // namespace qm::test
