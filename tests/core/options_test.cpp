// The settings model: every key's name, written form and default, reading
// with the conversions of each form, and writing byte for byte.
#include "core/codepage.h"
#include "core/options.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qm;

namespace
{

using K = OptionKey;

QByteArray written(const Options &o, bool documentExists = true,
                   const QByteArray &before = QByteArray())
{
    ProfileFile file = ProfileFile::fromBytes(before);
    writeOptions(file, o, documentExists);
    return file.toBytes();
}

// Reads `lines` (CR LF separated key lines) over `prior`.
OptionKeySet readOver(Options &prior, const QString &lines)
{
    return readOptions(
        ProfileFile::fromBytes(codepage::encode(QStringLiteral("[OPTION]\r\n") + lines + "\r\n")),
        prior);
}

// A settings file as the program writes it after a run with every setting
// changed from its default.
const QByteArray kFullFile = codepage::encode(u"[OPTION]\r\n"
                                              "textBackColor=65280\r\n"
                                              "textFontSize=10.5\r\n"
                                              "textforeColor=255\r\n"
                                              "text2str=24\r\n"
                                              "text3str=2.5\r\n"
                                              "Savepath=/home/u/out\r\n"
                                              "Openpath=/home/u/小说/第一卷.txt\r\n"
                                              "SaveVisible=True\r\n"
                                              "Dirpath=/home/u/小说\r\n"
                                              "option10=False\r\n"
                                              "timlong=45\r\n"
                                              "option12=True\r\n"
                                              "option2=False\r\n"
                                              "option3=True\r\n"
                                              "selstratu=12345\r\n"
                                              "Fcuti=True\r\n"
                                              "Npagevisible=true\r\n"
                                              "nextfile=False\r\n"
                                              "Txtlocked=False\r\n"
                                              "Iconame=my.ico\r\n"
                                              "Rnextfile=False\r\n"
                                              "Fopenbin=False\r\n"
                                              "icorgb=True\r\n"
                                              "Topshow=1\r\n");

TEST(OptionKeys, NamesFormsAndDefaultsInFileOrder)
{
    const struct {
        QString name;
        ValueForm form;
        QString defaultText;
    } expected[] = {
        {"textBackColor", ValueForm::Colour, "16761024"},
        {"textFontSize", ValueForm::Number, "18"},
        {"textforeColor", ValueForm::Colour, "0"},
        {"text2str", ValueForm::FieldText, "30"},
        {"text3str", ValueForm::FieldText, "6"},
        {"Savepath", ValueForm::Text, ""},
        {"Openpath", ValueForm::Text, ""},
        {"SaveVisible", ValueForm::Flag, "False"},
        {"Dirpath", ValueForm::Text, ""},
        {"option10", ValueForm::Flag, "True"},
        {"timlong", ValueForm::Integer16, "0"},
        {"option12", ValueForm::Flag, "False"},
        {"option2", ValueForm::Flag, "True"},
        {"option3", ValueForm::Flag, "False"},
        {"selstratu", ValueForm::Text, "0"},
        {"Fcuti", ValueForm::Flag, "False"},
        {"Npagevisible", ValueForm::PageMark, "False"},
        {"nextfile", ValueForm::Flag, "True"},
        {"Txtlocked", ValueForm::Flag, "True"},
        {"Iconame", ValueForm::Text, ""},
        {"Rnextfile", ValueForm::Flag, "True"},
        {"Fopenbin", ValueForm::Flag, "True"},
        {"icorgb", ValueForm::Flag, "False"},
        {"Topshow", ValueForm::DigitFlag, "0"},
    };
    ASSERT_EQ(std::size(expected), optionKeyTable().size());
    const Options defaults;
    for (size_t i = 0; i < std::size(expected); ++i) {
        const OptionKeyInfo &info = optionKeyTable()[i];
        EXPECT_EQ(size_t(info.key), i);
        EXPECT_EQ(info.name.toString(), expected[i].name);
        EXPECT_EQ(info.form, expected[i].form) << i;
        EXPECT_EQ(info.defaultText.toString(), expected[i].defaultText) << i;
        // The initial values are the defaults the table writes.
        EXPECT_EQ(optionText(defaults, info.key), expected[i].defaultText) << i;
    }
}

TEST(OptionsWrite, FirstRunWritesEveryDefaultButOpenpathInTableOrder)
{
    Options o;
    o.folderPath = QStringLiteral("/home/u/Documents");
    EXPECT_EQ(written(o, false), "[OPTION]\r\n"
                                 "textBackColor=16761024\r\n"
                                 "textFontSize=18\r\n"
                                 "textforeColor=0\r\n"
                                 "text2str=30\r\n"
                                 "text3str=6\r\n"
                                 "Savepath=\r\n"
                                 "SaveVisible=False\r\n"
                                 "Dirpath=/home/u/Documents\r\n"
                                 "option10=True\r\n"
                                 "timlong=0\r\n"
                                 "option12=False\r\n"
                                 "option2=True\r\n"
                                 "option3=False\r\n"
                                 "selstratu=0\r\n"
                                 "Fcuti=False\r\n"
                                 "Npagevisible=False\r\n"
                                 "nextfile=True\r\n"
                                 "Txtlocked=True\r\n"
                                 "Iconame=\r\n"
                                 "Rnextfile=True\r\n"
                                 "Fopenbin=True\r\n"
                                 "icorgb=False\r\n"
                                 "Topshow=0\r\n");
}

TEST(OptionsWrite, EveryKeyInItsForm)
{
    const struct {
        OptionKey key;
        std::function<void(Options &)> change;
        QString text;
    } cases[] = {
        {K::TextBackColour, [](Options &o) { o.textBackColour = 0x00123456; }, "1193046"},
        {K::FontSize, [](Options &o) { o.fontSize = 10.5; }, "10.5"},
        // A size is kept as the float the font holds.
        {K::FontSize, [](Options &o) { o.fontSize = 0.1; }, "0.1"},
        {K::FontSize, [](Options &o) { o.fontSize = 10.123456789; }, "10.123457"},
        {K::TextColour, [](Options &o) { o.textColour = 255; }, "255"},
        {K::ChunkSize, [](Options &o) { o.chunkSizeText = " 24abc"; }, "24"},
        {K::ChunkSize, [](Options &o) { o.chunkSizeText = "letters"; }, "0"},
        {K::Interval, [](Options &o) { o.intervalText = "2.50"; }, "2.5"},
        {K::SavePath, [](Options &o) { o.savePath = "/a b/c"; }, "/a b/c"},
        {K::OpenPath, [](Options &o) { o.openPath = "/小说/1.txt"; }, "/小说/1.txt"},
        {K::EditingOn, [](Options &o) { o.editingOn = true; }, "True"},
        {K::FolderPath, [](Options &o) { o.folderPath = "/d"; }, "/d"},
        {K::FocusedTitleTarget, [](Options &o) { o.focusedTitleTarget = false; }, "False"},
        {K::RestMinutes, [](Options &o) { o.restMinutes = -45; }, "-45"},
        {K::FloatingBarTarget, [](Options &o) { o.floatingBarTarget = true; }, "True"},
        {K::SingleLine, [](Options &o) { o.singleLine = false; }, "False"},
        {K::DoubleLine, [](Options &o) { o.doubleLine = true; }, "True"},
        {K::ResumeCaret, [](Options &o) { o.resumeCaret = "987"; }, "987"},
        {K::Bold, [](Options &o) { o.bold = true; }, "True"},
        {K::PageButtons, [](Options &o) { o.pageButtons = PageButtonsMark::Shown; }, "true"},
        {K::PageButtons, [](Options &o) { o.pageButtons = PageButtonsMark::Hidden; }, "false"},
        {K::PageButtons, [](Options &o) { o.pageButtons = PageButtonsMark::Unset; }, ""},
        {K::NextPageOpensNextFile, [](Options &o) { o.nextPageOpensNextFile = false; }, "False"},
        {K::Locked, [](Options &o) { o.locked = false; }, "False"},
        {K::IconName, [](Options &o) { o.iconName = "a.ico"; }, "a.ico"},
        {K::ArrowsOpenFiles, [](Options &o) { o.arrowsOpenFiles = false; }, "False"},
        {K::ReadWhole, [](Options &o) { o.readWhole = false; }, "False"},
        {K::CustomIcon, [](Options &o) { o.customIcon = true; }, "True"},
        {K::AlwaysOnTop, [](Options &o) { o.alwaysOnTop = true; }, "1"},
    };
    for (const auto &c : cases) {
        Options o;
        c.change(o);
        EXPECT_EQ(optionText(o, c.key), c.text)
            << optionKeyInfo(c.key).name.toString().toStdString();
        // Only that key's line differs from the defaults.
        const ProfileFile file = ProfileFile::fromBytes(written(o));
        for (const OptionKeyInfo &info : optionKeyTable())
            EXPECT_EQ(file.value(kOptionsSection, info.name),
                      info.key == c.key ? c.text.trimmed() : optionText(Options{}, info.key))
                << info.name.toString().toStdString();
    }
}

TEST(OptionsRead, EveryKeyThroughItsConversion)
{
    const struct {
        QString line;
        std::function<void(const Options &)> check;
        OptionKey key;
    } cases[] = {
        {"textBackColor=65280", [](const Options &o) { EXPECT_EQ(o.textBackColour, 0xFF00); },
         K::TextBackColour},
        {"textFontSize=10.5pt", [](const Options &o) { EXPECT_EQ(o.fontSize, 10.5); }, K::FontSize},
        {"textforeColor=-1", [](const Options &o) { EXPECT_EQ(o.textColour, -1); }, K::TextColour},
        {"text2str= 24 x", [](const Options &o) { EXPECT_EQ(o.chunkSizeText, "24 x"); },
         K::ChunkSize},
        {"text3str=2.5", [](const Options &o) { EXPECT_EQ(o.intervalText, "2.5"); }, K::Interval},
        {"Savepath=/out", [](const Options &o) { EXPECT_EQ(o.savePath, "/out"); }, K::SavePath},
        {"Openpath=/小说/1.txt", [](const Options &o) { EXPECT_EQ(o.openPath, "/小说/1.txt"); },
         K::OpenPath},
        {"SaveVisible=True", [](const Options &o) { EXPECT_TRUE(o.editingOn); }, K::EditingOn},
        {"Dirpath=/d", [](const Options &o) { EXPECT_EQ(o.folderPath, "/d"); }, K::FolderPath},
        {"option10=False", [](const Options &o) { EXPECT_FALSE(o.focusedTitleTarget); },
         K::FocusedTitleTarget},
        {"timlong=3.5", [](const Options &o) { EXPECT_EQ(o.restMinutes, 4); }, K::RestMinutes},
        {"timlong=2.5", [](const Options &o) { EXPECT_EQ(o.restMinutes, 2); }, K::RestMinutes},
        {"timlong=letters", [](const Options &o) { EXPECT_EQ(o.restMinutes, 0); }, K::RestMinutes},
        {"option12=True", [](const Options &o) { EXPECT_TRUE(o.floatingBarTarget); },
         K::FloatingBarTarget},
        {"option2=False", [](const Options &o) { EXPECT_FALSE(o.singleLine); }, K::SingleLine},
        {"option3=True", [](const Options &o) { EXPECT_TRUE(o.doubleLine); }, K::DoubleLine},
        // The caret text goes to the history menu as it stands.
        {"selstratu=12abc", [](const Options &o) { EXPECT_EQ(o.resumeCaret, "12abc"); },
         K::ResumeCaret},
        {"Fcuti=True", [](const Options &o) { EXPECT_TRUE(o.bold); }, K::Bold},
        {"Npagevisible=true",
         [](const Options &o) { EXPECT_EQ(o.pageButtons, PageButtonsMark::Shown); },
         K::PageButtons},
        {"Npagevisible=False",
         [](const Options &o) { EXPECT_EQ(o.pageButtons, PageButtonsMark::Hidden); },
         K::PageButtons},
        {"nextfile=False", [](const Options &o) { EXPECT_FALSE(o.nextPageOpensNextFile); },
         K::NextPageOpensNextFile},
        {"Txtlocked=False", [](const Options &o) { EXPECT_FALSE(o.locked); }, K::Locked},
        {"Iconame= icons/a.ico ", [](const Options &o) { EXPECT_EQ(o.iconName, "icons/a.ico"); },
         K::IconName},
        {"Rnextfile=False", [](const Options &o) { EXPECT_FALSE(o.arrowsOpenFiles); },
         K::ArrowsOpenFiles},
        {"Fopenbin=False", [](const Options &o) { EXPECT_FALSE(o.readWhole); }, K::ReadWhole},
        {"icorgb=True", [](const Options &o) { EXPECT_TRUE(o.customIcon); }, K::CustomIcon},
        {"Topshow=1", [](const Options &o) { EXPECT_TRUE(o.alwaysOnTop); }, K::AlwaysOnTop},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Over the defaults, so that a value taken from the wrong key shows.
        Options o;
        const OptionKeySet taken = readOver(o, c.line);
        EXPECT_TRUE(has(taken, c.key));
        c.check(o);
        // Letter case of the key name does not matter.
        Options upper;
        readOver(upper, c.line.section(u'=', 0, 0).toUpper() + u'=' + c.line.section(u'=', 1));
        EXPECT_EQ(optionText(upper, c.key), optionText(o, c.key));
    }
}

TEST(OptionsRead, FullFileRoundTripsByteForByte)
{
    Options o;
    const OptionKeySet taken = readOptions(ProfileFile::fromBytes(kFullFile), o);
    EXPECT_TRUE(taken.all());
    EXPECT_EQ(o.fontSize, 10.5);
    EXPECT_EQ(o.restMinutes, 45);
    EXPECT_EQ(o.pageButtons, PageButtonsMark::Shown);
    EXPECT_EQ(o.iconName, "my.ico");
    // Written into a new file and over the file it came from.
    EXPECT_EQ(written(o), kFullFile);
    EXPECT_EQ(written(o, true, kFullFile), kFullFile);
    Options again;
    readOptions(ProfileFile::fromBytes(written(o)), again);
    EXPECT_EQ(again, o);
}

TEST(OptionsRead, DamagedFileKeepsPriorValuesOfFailedConversions)
{
    // Everything set away from its default, so a kept value shows.
    Options prior;
    readOptions(ProfileFile::fromBytes(kFullFile), prior);

    Options o = prior;
    const OptionKeySet taken = readOver(o, "textBackColor=blue\r\n"
                                           "textforeColor=\r\n"
                                           "textFontSize=big\r\n"
                                           "SaveVisible=maybe\r\n"
                                           "timlong=40000\r\n"
                                           "option12=yes\r\n"
                                           "Npagevisible=\r\n"
                                           "Topshow=True\r\n"
                                           "garbage line\r\n"
                                           "Fcuti=2.5");
    // Conversions that failed: the value stands.
    for (const OptionKey k :
         {K::TextBackColour, K::TextColour, K::EditingOn, K::RestMinutes, K::FloatingBarTarget,
          K::PageButtons, K::FocusedTitleTarget, K::SingleLine, K::DoubleLine,
          K::NextPageOpensNextFile, K::Locked, K::ArrowsOpenFiles, K::ReadWhole, K::CustomIcon}) {
        EXPECT_FALSE(has(taken, k)) << optionKeyInfo(k).name.toString().toStdString();
        EXPECT_EQ(optionText(o, k), optionText(prior, k))
            << optionKeyInfo(k).name.toString().toStdString();
    }
    // A number of the truth conversion: non-zero is true.
    EXPECT_TRUE(has(taken, K::Bold));
    EXPECT_TRUE(o.bold);
    // Rules that never fail: a missing number is 0, a missing text empty.
    EXPECT_TRUE(has(taken, K::FontSize));
    EXPECT_EQ(o.fontSize, 0);
    EXPECT_FALSE(o.alwaysOnTop);
    for (const OptionKey k : {K::ChunkSize, K::Interval, K::SavePath, K::OpenPath, K::FolderPath,
                              K::ResumeCaret, K::IconName}) {
        EXPECT_TRUE(has(taken, k));
        EXPECT_EQ(optionText(o, k), k == K::ChunkSize || k == K::Interval ? "0" : "");
    }
}

TEST(OptionsRead, TheThreeTruthForms)
{
    const struct {
        QString text;
        std::optional<bool> flag; // "nextfile", "Npagevisible": empty when it fails
        bool top;                 // "Topshow"
    } cases[] = {
        {"True", true, false},   {"False", false, false}, {"true", true, false},
        {"FALSE", false, false}, {"1", true, true},       {"0", false, false},
        {"2", true, true},       {"-1", true, true},      {"0.5", true, true},
        {"1abc", {}, true},      {"yes", {}, false},      {"", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Options o;
        o.nextPageOpensNextFile = false;
        o.pageButtons = PageButtonsMark::Unset;
        o.alwaysOnTop = !c.top;
        const OptionKeySet taken = readOver(o, "nextfile=" + c.text + "\r\nNpagevisible=" + c.text +
                                                   "\r\nTopshow=" + c.text);
        EXPECT_EQ(has(taken, K::NextPageOpensNextFile), c.flag.has_value());
        EXPECT_EQ(has(taken, K::PageButtons), c.flag.has_value());
        EXPECT_TRUE(has(taken, K::AlwaysOnTop));
        EXPECT_EQ(o.nextPageOpensNextFile, c.flag.value_or(false));
        EXPECT_EQ(o.pageButtons, !c.flag   ? PageButtonsMark::Unset
                                 : *c.flag ? PageButtonsMark::Shown
                                           : PageButtonsMark::Hidden);
        EXPECT_EQ(o.alwaysOnTop, c.top);
        // Written back, each in its own form.
        EXPECT_EQ(optionText(o, K::NextPageOpensNextFile),
                  c.flag.value_or(false) ? "True" : "False");
        EXPECT_EQ(optionText(o, K::PageButtons), !c.flag ? "" : *c.flag ? "true" : "false");
        EXPECT_EQ(optionText(o, K::AlwaysOnTop), c.top ? "1" : "0");
    }
}

TEST(OptionsWrite, WithoutADocumentTheFileKeepsItsPathAndCaret)
{
    Options o;
    readOptions(ProfileFile::fromBytes(kFullFile), o);
    o.openPath = QStringLiteral("/gone.txt");
    o.resumeCaret = QStringLiteral("7");
    EXPECT_EQ(written(o, false, kFullFile), kFullFile);
    // A file without them gets the caret but no path.
    const ProfileFile fresh = ProfileFile::fromBytes(written(o, false));
    EXPECT_FALSE(fresh.contains(kOptionsSection, u"Openpath"));
    EXPECT_EQ(fresh.value(kOptionsSection, u"selstratu"), "7");
    // With a document both are written.
    const ProfileFile file = ProfileFile::fromBytes(written(o, true, kFullFile));
    EXPECT_EQ(file.value(kOptionsSection, u"Openpath"), "/gone.txt");
    EXPECT_EQ(file.value(kOptionsSection, u"selstratu"), "7");
}

} // namespace
