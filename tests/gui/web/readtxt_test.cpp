// The help text read.txt as shipped: GBK bytes the reader decodes without
// loss, naming every menu item of the window and the tray, every key of
// Options.ini and the files the reader keeps.
#include "core/codepage.h"
#include "core/options.h"
#include "mainwindowfixture.h"
#include "mainwindowparts.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

using namespace qm;
using namespace qm::test;

namespace
{

QByteArray shippedHelp()
{
    QFile file(QStringLiteral(QM_TEST_DATA "/../../data/read.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A menu caption as the help names it: without its "(&X)" and "...".
QString plainCaption(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    caption.remove(QStringLiteral("..."));
    return caption.trimmed();
}

void collectCaptions(const QList<QAction *> &actions, QStringList &out)
{
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        out << plainCaption(a->text());
        if (QMenu *sub = a->menu())
            collectCaptions(sub->actions(), out);
    }
}

class ReadTxtTest : public MainWindowFixture
{
};

TEST_F(ReadTxtTest, IsGbkTheReaderDecodesWithoutLoss)
{
    const QByteArray bytes = shippedHelp();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(codepage::detect(bytes), codepage::Encoding::Ansi);
    const QString text = codepage::decode(bytes);
    EXPECT_EQ(codepage::encode(text), bytes);
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
    EXPECT_TRUE(text.contains(QStringLiteral("使用说明")));
}

TEST_F(ReadTxtTest, NamesEveryMenuItemEveryOptionsKeyAndEveryFile)
{
    const QString text = codepage::decode(shippedHelp());
    start();
    QStringList captions;
    collectCaptions(form->menuBar()->actions(), captions);
    collectCaptions(ui::fileListMenu(*form)->actions(), captions);
    collectCaptions(ui::trayMenu(*form)->actions(), captions);
    ASSERT_GE(captions.size(), 40);
    for (const QString &caption : captions)
        EXPECT_TRUE(text.contains(caption)) << "menu item " << caption.toStdString();
    for (const OptionKeyInfo &key : optionKeyTable())
        EXPECT_TRUE(text.contains(key.name)) << "key " << key.name.toString().toStdString();
    for (const char *file : {"Options.ini", "Lishi.ly", "Bookmarks.ini", "read.txt", "txtbak"})
        EXPECT_TRUE(text.contains(QLatin1String(file))) << file;
}

} // namespace
