// The "安全模式" panel: its controls, their places in twips and their wiring
// to the controller.
#include "core/twips.h"
#include "gui/controls/aerobutton.h"
#include "gui/controls/twipsplaces.h"
#include "gui/stealth/stealthcontroller.h"
#include "textview/fonts.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace qm
{

namespace
{

void named(QWidget *w, const char *name, const QString &caption = {})
{
    w->setObjectName(QString::fromLatin1(name));
    if (!caption.isEmpty())
        w->setAccessibleName(caption);
}

// At a design place in twips; without a size the control takes its own.
void place(QWidget *w, int l, int t, int wd = -1, int h = -1)
{
    if (wd < 0) {
        w->adjustSize();
        w->move(twips::toPixels(l), twips::toPixels(t));
    } else {
        w->setGeometry(twips::toPixels(l), twips::toPixels(t), twips::toPixels(wd),
                       twips::toPixels(h));
    }
}

QLineEdit *numberField(QWidget *parent, const char *name, const QString &caption)
{
    auto *field = new QLineEdit(parent);
    named(field, name, caption);
    field->setAlignment(Qt::AlignRight);
    field->setFont(songti(14.25, true));
    field->setStyleSheet(QStringLiteral("color: rgb(0,64,0);"));
    return field;
}

QToolButton *spinButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setText(caption);
    named(b, name, caption);
    return b;
}

// Selecting a choice runs its click behaviour, however it was selected; a
// click on the choice that is already selected runs it again (choosing
// another window for "指定窗口标题栏").
void onChoice(QRadioButton *button, QObject *context, std::function<void()> behaviour)
{
    QObject::connect(button, &QAbstractButton::toggled, context, [behaviour](bool on) {
        if (on)
            behaviour();
    });
    // Whether the choice was selected when the press began; a click then
    // asks for its behaviour again.
    auto selectedBeforePress = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::pressed, context,
                     [button, selectedBeforePress] { *selectedBeforePress = button->isChecked(); });
    QObject::connect(button, &QAbstractButton::clicked, context, [selectedBeforePress, behaviour] {
        if (*selectedBeforePress)
            behaviour();
    });
}

} // namespace

void StealthController::buildPanel(QWidget *client)
{
    m_panel = new QGroupBox(QStringLiteral("    安全模式"), client);
    named(m_panel, "stealthPanel", QStringLiteral("安全模式"));
    m_panel->setFont(songti(10.5));
    // The caption starts beside the "×" button that sits in the corner.
    m_panel->setStyleSheet(QStringLiteral(
        "QGroupBox#stealthPanel { color: rgb(0,0,255); border: 1px solid #9ab; margin-top: 0px;"
        " padding-top: 0px; }"
        "QGroupBox#stealthPanel::title { subcontrol-origin: padding; subcontrol-position: top left;"
        " left: 22px; top: 5px; }"));
    m_closeButton = new AeroButton(QStringLiteral("×"), m_panel);
    named(m_closeButton, "stealthCloseButton", QStringLiteral("×"));
    m_closeButton->setFont(songti(14.25, true));
    m_closeButton->setForeColor(QColor(192, 0, 0));
    m_closeButton->setToolTip(QStringLiteral("隐藏控制面板"));
    place(m_closeButton, 0, 0, 510, 375);
    m_labels[0] = new QLabel(QStringLiteral("每次更换字数："), m_panel);
    named(m_labels[0], "chunkSizeLabel");
    place(m_labels[0], 240, 480);
    m_chunkSizeField = numberField(m_panel, "chunkSizeField", QStringLiteral("每次更换字数："));
    place(m_chunkSizeField, 1560, 360, 615, 375);
    m_startButton = new AeroButton(QStringLiteral("开始"), m_panel);
    named(m_startButton, "startButton", QStringLiteral("开始"));
    m_startButton->setFont(songti(12));
    place(m_startButton, 2400, 360, 1215, 480);
    m_labels[1] = new QLabel(QStringLiteral("文字变换时间："), m_panel);
    named(m_labels[1], "intervalLabel");
    place(m_labels[1], 240, 1080);
    m_intervalField = numberField(m_panel, "intervalField", QStringLiteral("文字变换时间："));
    m_intervalField->setReadOnly(true);
    place(m_intervalField, 1560, 960, 645, 405);
    m_intervalDownButton = spinButton(m_panel, "intervalDownButton", QStringLiteral("↓"));
    place(m_intervalDownButton, 2280, 1020, 255, 315);
    m_intervalUpButton = spinButton(m_panel, "intervalUpButton", QStringLiteral("↑"));
    place(m_intervalUpButton, 2520, 1020, 255, 315);
    m_stopButton = new AeroButton(QStringLiteral("停止"), m_panel);
    named(m_stopButton, "stopButton", QStringLiteral("停止"));
    m_stopButton->setFont(songti(10.5));
    place(m_stopButton, 2880, 960, 735, 375);
    m_targetFrame = new QGroupBox(QStringLiteral("显示位置"), m_panel);
    named(m_targetFrame, "targetFrame", QStringLiteral("显示位置"));
    m_targetFrame->setStyleSheet(QStringLiteral(
        "QGroupBox#targetFrame { color: rgb(0,0,255); border: 1px solid #9ab; margin-top: 7px; }"
        "QGroupBox#targetFrame::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
    place(m_targetFrame, 120, 1440, 3495, 1035);
    const QStringList targets{QStringLiteral("焦点窗口标题栏"), QStringLiteral("指定窗口标题栏"),
                              QStringLiteral("文字显示条")};
    const QStringList tips{QStringLiteral("把文字发送到焦点窗口标题栏上"),
                           QStringLiteral("把文字发送到指定窗口标题栏上"),
                           QStringLiteral("独立文字显示条，文字格式随主窗体变化")};
    const int lefts[3] = {120, 1800, 120};
    const int tops[3] = {240, 240, 600};
    for (int i = 0; i < 3; ++i) {
        m_targetOptions[i] = new QRadioButton(targets[i], m_targetFrame);
        m_targetOptions[i]->setObjectName(QStringLiteral("targetOption%1").arg(i));
        m_targetOptions[i]->setToolTip(tips[i]);
        m_targetOptions[i]->setAutoExclusive(true);
        place(m_targetOptions[i], lefts[i], tops[i]);
    }
    m_lineCountFrame = new QWidget(m_targetFrame);
    named(m_lineCountFrame, "lineCountFrame");
    m_lineCountFrame->hide();
    m_singleLineOption = new QRadioButton(QStringLiteral("单行"), m_lineCountFrame);
    named(m_singleLineOption, "singleLineOption");
    place(m_singleLineOption, 0, 0, 735, 350);
    m_doubleLineOption = new QRadioButton(QStringLiteral("双行"), m_lineCountFrame);
    named(m_doubleLineOption, "doubleLineOption");
    place(m_doubleLineOption, 900, 0, 735, 350);
    // The line choice belongs to the text bar: it sits on that choice's row,
    // right of its caption, below the two title captions it would otherwise
    // cover.
    const QRect bar = m_targetOptions[2]->geometry();
    m_lineCountFrame->setGeometry(
        qMax(twips::toPixels(1440), bar.right() + 1 + twips::toPixels(90)),
        bar.center().y() - m_singleLineOption->height() / 2,
        m_doubleLineOption->geometry().right() + 1, m_singleLineOption->height());
    m_panel->resize(twips::toPixels(3735), twips::toPixels(2655));
    m_panel->hide();
}

void StealthController::wirePanel(QAction *stealthAction)
{
    connect(m_closeButton, &QPushButton::clicked, m_panel, &QWidget::hide);
    connect(stealthAction, &QAction::triggered, this,
            [this] { m_panel->setVisible(m_panel->isHidden()); });
    // After the panel's own toggle: the number fields take the lists' colour.
    connect(stealthAction, &QAction::triggered, this, [this] {
        for (QLineEdit *field : {m_chunkSizeField, m_intervalField}) {
            QPalette p = field->palette();
            p.setColor(QPalette::Base, m_fieldBack);
            field->setPalette(p);
        }
    });

    connect(m_startButton, &QAbstractButton::clicked, this, &StealthController::startFeed);
    connect(m_stopButton, &QAbstractButton::clicked, this, &StealthController::stopFeed);
    connect(m_intervalDownButton, &QAbstractButton::clicked, this,
            &StealthController::intervalDown);
    connect(m_intervalUpButton, &QAbstractButton::clicked, this, &StealthController::intervalUp);
    connect(m_chunkSizeField, &QLineEdit::textChanged, this, &StealthController::chunkSizeEdited);
    connect(m_intervalField, &QLineEdit::textChanged, this, &StealthController::intervalEdited);
    // An interval of 0 keeps the timer idling; its events are no steps.
    connect(m_feedTimer, &QTimer::timeout, this, [this] {
        if (m_intervalMs > 0)
            feedStep();
    });
    connect(m_captureTimer, &QTimer::timeout, this, &StealthController::captureFrontWindow);
    // The line choice sits inside the target choice's frame; each is a group
    // of its own.
    auto *targets = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i)
        targets->addButton(m_targetOptions[i], i);
    auto *lines = new QButtonGroup(this);
    lines->addButton(m_singleLineOption);
    lines->addButton(m_doubleLineOption);
    for (int i = 0; i < 3; ++i)
        onChoice(m_targetOptions[i], this, [this] { targetChosen(); });
    onChoice(m_singleLineOption, this, [this] { singleLineChosen(); });
    onChoice(m_doubleLineOption, this, [this] { doubleLineChosen(); });
}

void StealthController::paint(const QColor &back, const QColor &buttonBack, const QColor &fieldBack)
{
    m_fieldBack = fieldBack;
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_singleLineOption, m_doubleLineOption, m_panel, m_targetFrame, m_lineCountFrame,
             m_targetOptions[0], m_targetOptions[1], m_targetOptions[2]})
        paintBack(w, back);
    for (AeroButton *b : {m_startButton, m_stopButton, m_closeButton})
        b->setBackColor(buttonBack);
    for (QToolButton *b : {m_intervalDownButton, m_intervalUpButton})
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; }").arg(buttonBack.name()));
}

} // namespace qm
