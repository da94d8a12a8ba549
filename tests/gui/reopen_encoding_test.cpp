// 文件 → 以其他编码重新打开: the document read again in the chosen encoding
// at the same share of its text, and the choice kept for its path.
#include "mainwindowfixture.h"

#include "core/codepage.h"
#include "core/profilefile.h"
#include "textview/readingview.h"

#include <QAction>
#include <QFile>
#include <QMenu>

using namespace qm;
using namespace qm::test;

namespace
{

class ReopenEncodingTest : public MainWindowFixture
{
protected:
    QString big5Novel()
    {
        // BIG5 bytes of "第一章 回家\r\n他回到家，看見門前的老樹還在。\r\n" (Python's
        // big5hkscs codec), forty times.
        const QByteArray chapter =
            "\xB2\xC4\xA4\x40\xB3\xB9\x20\xA6\x5E\xAE\x61\x0D\x0A\xA5\x4C\xA6\x5E\xA8\xEC\xAE\x61"
            "\xA1\x41\xAC\xDD\xA8\xA3\xAA\xF9\xAB\x65\xAA\xBA\xA6\xD1\xBE\xF0\xC1\xD9\xA6\x62\xA1"
            "\x43\x0D\x0A";
        const QString path = doc(QStringLiteral("舊書.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(chapter.repeated(40));
        return path;
    }
    const QString chapterText = QStringLiteral("第一章 回家\r\n他回到家，看見門前的老樹還在。\r\n");

    static void reopenAs(MainWindow &f, const char *name)
    {
        auto *a = f.findChild<QAction *>(QStringLiteral("reopenAs") + QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        auto *menu = f.findChild<QMenu *>(QStringLiteral("reopenMenu"));
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
    }
    QString kept() const
    {
        return ProfileFile(programFile(QStringLiteral("Options.ini")))
            .value(u"Reader", u"Encoding1");
    }
};

TEST_F(ReopenEncodingTest, KeepsThePlaceAndTheChoice)
{
    const QString path = big5Novel();
    MainWindow &f = start(path);
    ReadingView *view = ui::plainView(f);
    ASSERT_EQ(view->text(), chapterText.repeated(40)); // found BIG5 by itself
    const qint64 middle = view->length() / 2;
    view->setCaret(middle);

    reopenAs(f, "GBK");
    EXPECT_NE(view->text(), chapterText.repeated(40));
    EXPECT_NEAR(double(view->caret()) / double(view->length()), 0.5, 0.02);
    EXPECT_EQ(kept(), QStringLiteral("GBK|") + path);

    // The choice holds for the next run, beside the settings' own section.
    ASSERT_TRUE(quit());
    form.reset();
    MainWindow &g = start(path);
    EXPECT_NE(ui::plainView(g)->text(), chapterText.repeated(40));
    EXPECT_TRUE(ProfileFile(programFile(QStringLiteral("Options.ini")))
                    .contains(u"OPTION", u"textFontSize"));

    reopenAs(g, "BIG5");
    EXPECT_EQ(ui::plainView(g)->text(), chapterText.repeated(40));
    EXPECT_EQ(kept(), QStringLiteral("BIG5|") + path);
}

} // namespace
