#include "gui/readeroptions/readeroptionswindow.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qm
{

ReaderOptionsWindow::ReaderOptionsWindow(QWidget *parent)
    : QDialog(parent), m_key(new QKeySequenceEdit(this)), m_seconds(new QSpinBox(this)),
      m_smooth(new QRadioButton(QStringLiteral("平滑滚动"), this)),
      m_wholePage(new QRadioButton(QStringLiteral("整页翻动"), this)), m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("readerOptionsWindow"));
    setWindowTitle(QStringLiteral("阅读选项"));
    m_key->setObjectName(QStringLiteral("bossKeyField"));
    m_key->setClearButtonEnabled(true);
    m_seconds->setObjectName(QStringLiteral("autoTurnSecondsField"));
    m_seconds->setRange(ReaderOptions::kMinSeconds, ReaderOptions::kMaxSeconds);
    m_seconds->setSuffix(QStringLiteral(" 秒"));
    m_smooth->setObjectName(QStringLiteral("autoTurnSmoothOption"));
    m_wholePage->setObjectName(QStringLiteral("autoTurnWholePageOption"));
    m_note->setObjectName(QStringLiteral("bossKeyNote"));
    m_note->setWordWrap(true);
    m_note->hide();

    auto *pace = new QHBoxLayout;
    pace->addWidget(m_wholePage);
    pace->addWidget(m_smooth);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("老板键:"), m_key);
    form->addRow(QString(), m_note);
    form->addRow(QStringLiteral("自动翻页间隔:"), m_seconds);
    form->addRow(QStringLiteral("翻页方式:"), pace);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { emit chosenOptions(chosen()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void ReaderOptionsWindow::showOptions(const ReaderOptions &options)
{
    m_key->setKeySequence(QKeySequence(options.bossKey, QKeySequence::PortableText));
    m_seconds->setValue(options.autoTurnSeconds);
    (options.autoTurnSmooth ? m_smooth : m_wholePage)->setChecked(true);
}

ReaderOptions ReaderOptionsWindow::chosen() const
{
    ReaderOptions o;
    o.bossKey = m_key->keySequence().toString(QKeySequence::PortableText);
    o.autoTurnSeconds = m_seconds->value();
    o.autoTurnSmooth = m_smooth->isChecked();
    return o;
}

void ReaderOptionsWindow::setKeyUnavailable(bool unavailable)
{
    m_key->setEnabled(!unavailable);
    if (unavailable)
        setKeyNote(QStringLiteral("此桌面（例如 Wayland）不让程序使用全局按键，老板键不可用。"));
}

void ReaderOptionsWindow::setKeyNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

} // namespace qm
