#include "platform/scriptconverter.h"

#include <gtest/gtest.h>

#include <thread>

using namespace qm;

namespace
{

QString converted(Script target, const QString &text)
{
    const ScriptConverter tables(target);
    EXPECT_TRUE(tables.isReady());
    return tables.convert(text).value_or(QStringLiteral("<failed>"));
}

TEST(ScriptConverter, TraditionalCharactersOneWaySimplifiedTheOther)
{
    EXPECT_EQ(converted(Script::Traditional, QStringLiteral("头发发展，后来。")),
              QStringLiteral("頭髮發展，後來。"));
    EXPECT_EQ(converted(Script::Simplified, QStringLiteral("頭髮發展，後來。")),
              QStringLiteral("头发发展，后来。"));
}

TEST(ScriptConverter, WhatTheTablesDoNotMapPassesUnchanged)
{
    // ASCII, punctuation, line breaks, characters outside GBK, a NUL.
    const QString kept = QStringLiteral("ABC xyz 123 !?,.;:\"'()\r\n\t「」《》…—𠮷😀€");
    for (Script target : {Script::Traditional, Script::Simplified}) {
        EXPECT_EQ(converted(target, kept), kept);
        const QString withNul = QStringLiteral("头") + QChar(0) + QStringLiteral("发");
        const QString out = converted(target, withNul);
        EXPECT_EQ(out.size(), 3);
        EXPECT_EQ(out[1], QChar(0));
    }
    EXPECT_EQ(converted(Script::Traditional, QString()), QString());
}

TEST(ScriptConverter, SimplifiedTextComesBackAfterARoundTrip)
{
    const QString text = QStringLiteral(
        "第一章　风起\r\n　　他们在山间小路上学习历史，听说远方的国家发展很快。\r\n");
    EXPECT_EQ(converted(Script::Simplified, converted(Script::Traditional, text)), text);
}

// 着 has no traditional form of its own (著 is another character), and 里/台
// keep the standard forms rather than a region's: taken there and back, a
// simplified text comes back character for character.
TEST(ScriptConverter, ZheAndRegionalFormsComeBackAfterARoundTrip)
{
    const QString text =
        QStringLiteral("他看着窗外，心里想着台湾的事。接着，他笑着说：着急什么。\n");
    const QString traditional = converted(Script::Traditional, text);
    EXPECT_EQ(traditional.count(u'着'), 5) << traditional.toStdString();
    EXPECT_FALSE(traditional.contains(u'著'));
    EXPECT_FALSE(traditional.contains(u'裡')); // the Taiwan form of 里
    EXPECT_EQ(converted(Script::Simplified, traditional), text);
}

// A long text is cut at line breaks and converted on every core at once;
// the pieces meet where they were cut, whatever the line lengths.
TEST(ScriptConverter, ALongTextConvertedSideBySideIsTheLineByLineConversion)
{
    const ScriptConverter tables(Script::Traditional);
    ASSERT_TRUE(tables.isReady());
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(tables.workers(), 1);
    }
    QString text, expected;
    const QString lines[] = {QStringLiteral("头发发展后来"), QStringLiteral("他们在历史里"),
                             QStringLiteral("𠮷字")};
    for (int i = 0; i < 9000; ++i) {
        const QString line = lines[i % 3].repeated(1 + i % 5) +
                             (i % 2 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
        text += line;
        expected += tables.convert(line).value_or(QString());
    }
    ASSERT_GT(text.size(), 100000);
    EXPECT_EQ(tables.convert(text).value_or(QString()), expected);
    // No line break anywhere: still one whole conversion.
    const QString oneLine = QStringLiteral("头发").repeated(30000);
    EXPECT_EQ(tables.convert(oneLine).value_or(QString()), QStringLiteral("頭髮").repeated(30000));
}

TEST(ScriptConverter, PiecesEndAfterALineBreakNeverInsideAPair)
{
    const QString text = QStringLiteral("甲乙丙丁\r\n戊");
    EXPECT_EQ(ScriptConverter::nextPiece(text, 0, 3), 5);   // after the CR
    EXPECT_EQ(ScriptConverter::nextPiece(text, 5, 2), 7);   // the rest
    EXPECT_EQ(ScriptConverter::nextPiece(text, 0, 100), 7); // all of it
    const QString far = QString(10, QChar(u'字')) + QStringLiteral("\n");
    EXPECT_EQ(ScriptConverter::nextPiece(far, 0, 3), 3); // no break in reach
    const QString pair = QStringLiteral("字𠮷字");       // 𠮷 is two units
    EXPECT_EQ(ScriptConverter::nextPiece(pair, 0, 2), 3);
}

TEST(ScriptConverter, ConvertingPieceByPieceGivesTheWholeConversion)
{
    // The phrase 头发 stands where a cut without regard to the lines would
    // fall, so cut apart it would come out as 頭發.
    QString text;
    for (int i = 0; i < 50; ++i)
        text += QStringLiteral("字字头发\r\n");
    const ScriptConverter tables(Script::Traditional);
    QString pieces;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype to = ScriptConverter::nextPiece(text, from, 3);
        pieces += tables.convert(QStringView(text).mid(from, to - from)).value_or(QString());
        from = to;
    }
    EXPECT_EQ(pieces, tables.convert(text).value_or(QString()));
    EXPECT_EQ(pieces.count(QStringLiteral("頭髮")), 50);
}

} // namespace
