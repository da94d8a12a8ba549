// The real dialogs answered as a user answers them: a timer waits for the
// dialog to come up and presses its button (or a key), and the test checks
// what the program is told. The fake dialogs answer with the same values, so
// these tests keep the two in agreement.
#include "answerdialogs.h"
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <ostream>

namespace qm
{
// Names in the failure messages.
void PrintTo(MsgResult r, std::ostream *os);
} // namespace qm

using namespace qm;
using namespace qm::test;

namespace
{

const char *name(MsgResult r)
{
    switch (r) {
    case MsgResult::Ok:
        return "Ok";
    case MsgResult::Yes:
        return "Yes";
    case MsgResult::No:
        return "No";
    case MsgResult::Cancel:
        return "Cancel";
    }
    return "?";
}

} // namespace

void qm::PrintTo(MsgResult r, std::ostream *os)
{
    *os << name(r);
}

namespace
{

QMessageBox::StandardButton standardOf(MsgResult r)
{
    switch (r) {
    case MsgResult::Ok:
        return QMessageBox::Ok;
    case MsgResult::Yes:
        return QMessageBox::Yes;
    case MsgResult::No:
        return QMessageBox::No;
    case MsgResult::Cancel:
        return QMessageBox::Cancel;
    }
    return QMessageBox::NoButton;
}

TEST(QtDialogsTest, EveryButtonOfEveryButtonSetGivesItsAnswer)
{
    struct Case {
        MsgButtons buttons;
        std::vector<MsgResult> shown;
    };
    const Case cases[] = {
        {MsgButtons::Ok, {MsgResult::Ok}},
        {MsgButtons::OkCancel, {MsgResult::Ok, MsgResult::Cancel}},
        {MsgButtons::YesNo, {MsgResult::Yes, MsgResult::No}},
        {MsgButtons::YesNoCancel, {MsgResult::Yes, MsgResult::No, MsgResult::Cancel}},
    };
    QtDialogs dialogs;
    for (const Case &c : cases) {
        for (MsgResult pressed : c.shown) {
            SCOPED_TRACE(name(pressed));
            MessageRequest q;
            q.text = QStringLiteral("请打开欲指定的窗口，保持五秒钟");
            q.title = QStringLiteral("提醒");
            q.buttons = c.buttons;
            q.icon = MsgIcon::Warning;
            q.systemModal = true;
            int buttonCount = -1;
            Answerer<QMessageBox> answer([&](QMessageBox *box) {
                buttonCount = int(box->buttons().size());
                box->button(standardOf(pressed))->click();
            });
            EXPECT_EQ(dialogs.message(nullptr, q), pressed);
            EXPECT_EQ(buttonCount, int(c.shown.size()));
        }
    }
}

TEST(QtDialogsTest, EnterTakesTheDefaultButtonAndEscapeTheHarmlessOne)
{
    struct Case {
        const char *name;
        MsgButtons buttons;
        std::optional<MsgResult> defaultButton;
        int key;
        MsgResult expected;
    };
    const Case cases[] = {
        {"Enter at OK", MsgButtons::Ok, {}, Qt::Key_Return, MsgResult::Ok},
        {"Enter at OK/Cancel", MsgButtons::OkCancel, {}, Qt::Key_Return, MsgResult::Ok},
        {"Escape at OK/Cancel", MsgButtons::OkCancel, {}, Qt::Key_Escape, MsgResult::Cancel},
        {"Enter at Yes/No, No default", MsgButtons::YesNo, MsgResult::No, Qt::Key_Return,
         MsgResult::No},
        {"Escape at Yes/No", MsgButtons::YesNo, MsgResult::No, Qt::Key_Escape, MsgResult::No},
        {"Escape at Yes/No/Cancel", MsgButtons::YesNoCancel, {}, Qt::Key_Escape, MsgResult::Cancel},
    };
    QtDialogs dialogs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MessageRequest q;
        q.text = QStringLiteral("确定退出 Quillmere 么？");
        q.buttons = c.buttons;
        q.defaultButton = c.defaultButton;
        Answerer<QMessageBox> answer([&](QMessageBox *box) { pressKey(box, c.key); });
        EXPECT_EQ(dialogs.message(nullptr, q), c.expected);
    }
}

TEST(QtDialogsTest, FileDialogsGiveTheChosenPathOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString novel = dir.filePath(QStringLiteral("小说.txt"));
    {
        QFile f(novel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text");
    }
    QtDialogs dialogs;
    FileDialogRequest open;
    open.title = QStringLiteral("打开文件");
    open.filterName = QStringLiteral("文本文件(*.txt)");
    open.pattern = QStringLiteral("*.txt");
    open.initialFolder = dir.path();

    QString title;
    {
        Answerer<QFileDialog> answer([&](QFileDialog *d) {
            title = d->windowTitle();
            d->selectFile(novel);
            static_cast<QDialog *>(d)->accept(); // the file dialog's own check runs
        });
        EXPECT_EQ(dialogs.openFile(nullptr, open), novel);
        EXPECT_EQ(title, QStringLiteral("打开文件"));
    }
    {
        Answerer<QFileDialog> answer([](QFileDialog *d) { d->reject(); });
        EXPECT_EQ(dialogs.openFile(nullptr, open), QString());
    }

    // Saving over an existing file asks nothing here: the caller decides.
    FileDialogRequest save = open;
    save.title = QStringLiteral("保存文件");
    save.initialFolder = dir.path() + u'/';
    save.initialName = QStringLiteral("小说.txt");
    {
        Answerer<QFileDialog> answer([](QFileDialog *d) { static_cast<QDialog *>(d)->accept(); });
        EXPECT_EQ(dialogs.saveFile(nullptr, save), novel);
    }
    {
        Answerer<QFileDialog> answer([](QFileDialog *d) { d->reject(); });
        EXPECT_EQ(dialogs.saveFile(nullptr, save), QString());
    }
}

TEST(QtDialogsTest, FontAndColourDialogsGiveTheChoiceOrNothing)
{
    QtDialogs dialogs;
    const QFont initial(QStringLiteral("serif"), 18);
    {
        Answerer<QFontDialog> answer([](QFontDialog *d) {
            QFont larger = d->currentFont();
            larger.setPointSize(24);
            d->setCurrentFont(larger);
            d->accept();
        });
        const auto font = dialogs.chooseFont(nullptr, initial);
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->pointSize(), 24);
    }
    {
        Answerer<QFontDialog> answer([](QFontDialog *d) { d->reject(); });
        EXPECT_FALSE(dialogs.chooseFont(nullptr, initial).has_value());
    }
    {
        Answerer<QColorDialog> answer([](QColorDialog *d) {
            d->setCurrentColor(QColor(0, 64, 0));
            static_cast<QDialog *>(d)->accept();
        });
        EXPECT_EQ(dialogs.chooseColor(nullptr, QColor(245, 250, 245)), QColor(0, 64, 0));
    }
    {
        Answerer<QColorDialog> answer([](QColorDialog *d) { d->reject(); });
        EXPECT_FALSE(dialogs.chooseColor(nullptr, QColor(245, 250, 245)).has_value());
    }
}

// Once nobody will answer (the program ends on a quit signal): the box that
// is up closes as one closed without a button, so its caller goes on, and
// later requests show nothing and answer the same way at once. Last in this
// file: it cannot be undone.
TEST(QtDialogsTest, AfterAskingStoppedNothingWaitsForAPerson)
{
    QtDialogs dialogs;
    MessageRequest q = question(QStringLiteral("文件已修改。\r\n\r\n是否保存文件？"),
                                MsgButtons::YesNoCancel, MsgResult::Yes);
    {
        Answerer<QMessageBox> stop([](QMessageBox *) { stopAskingAnyone(); });
        EXPECT_EQ(dialogs.message(nullptr, q), MsgResult::Cancel);
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Any dialog that still came up would fail the test and be closed.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *shown = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a dialog came up: " << shown->metaObject()->className();
            shown->close();
        }
    });
    guard.start(50);
    struct Case {
        MsgButtons buttons;
        MsgResult expected;
    };
    for (const Case &c :
         {Case{MsgButtons::Ok, MsgResult::Ok}, Case{MsgButtons::YesNo, MsgResult::No},
          Case{MsgButtons::YesNoCancel, MsgResult::Cancel},
          Case{MsgButtons::OkCancel, MsgResult::Cancel}}) {
        q.buttons = c.buttons;
        q.defaultButton = std::nullopt;
        EXPECT_EQ(dialogs.message(nullptr, q), c.expected);
    }
    FileDialogRequest f;
    f.title = QStringLiteral("打开文件");
    EXPECT_EQ(dialogs.openFile(nullptr, f), QString());
    EXPECT_EQ(dialogs.saveFile(nullptr, f), QString());
    EXPECT_EQ(dialogs.chooseFont(nullptr, QFont()), std::nullopt);
    EXPECT_EQ(dialogs.chooseColor(nullptr, QColor(Qt::red)), std::nullopt);
}

} // namespace
