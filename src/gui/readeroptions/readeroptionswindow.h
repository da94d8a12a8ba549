#pragma once
// "阅读选项": the boss key, the pace of automatic page turning and whether
// it moves smoothly or by whole pages.

#include "core/readeroptions.h"

#include <QDialog>

class QKeySequenceEdit;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace qm
{

class ReaderOptionsWindow final : public QDialog
{
    Q_OBJECT
public:
    explicit ReaderOptionsWindow(QWidget *parent = nullptr);

    void showOptions(const ReaderOptions &options);
    ReaderOptions chosen() const;
    // The key cannot be taken system-wide here: the field is off and says so.
    void setKeyUnavailable(bool unavailable);
    // A line under the key field (why the key was refused); empty hides it.
    void setKeyNote(const QString &note);

    QKeySequenceEdit *keyField() const { return m_key; }
    QSpinBox *secondsField() const { return m_seconds; }
    QRadioButton *smoothOption() const { return m_smooth; }
    QRadioButton *wholePageOption() const { return m_wholePage; }
    QLabel *keyNote() const { return m_note; }

signals:
    // "确定" with these values; the window stays open until accepted.
    void chosenOptions(const ReaderOptions &options);

private:
    QKeySequenceEdit *m_key;
    QSpinBox *m_seconds;
    QRadioButton *m_smooth;
    QRadioButton *m_wholePage;
    QLabel *m_note;
};

} // namespace qm
