#pragma once
// Reads rich text (RTF) into plain text with the character formatting the
// rich view shows: bold, italic, underline, size, colour and font. Paragraph
// layout, styles, tables, pictures and objects are not kept. Damaged input
// never fails: the reader returns whatever it could read.

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace qm
{

struct RtfRun {
    QString text; // paragraph/line breaks inside as "\r\n", tabs as "\t"
    bool bold = false, italic = false, underline = false;
    double pointSize = 0;         // 0: the view's own size
    std::optional<quint32> color; // 0xRRGGBB; none: the view's own colour
    QString fontFamily;           // empty: the view's own font

    // Equal formatting (the text is not compared).
    bool sameFormat(const RtfRun &other) const;
};

struct RtfDocument {
    QList<RtfRun> runs;        // adjacent runs of equal format merged, none empty
    QString plainText() const; // concatenation of the runs' text
};

// Parses RTF. Input that is not RTF (see looksLikeRtf) is read as a plain
// text document in the encoding codepage::detect finds, in a single run
// without formatting, the way the rich view loads a mislabelled file.
RtfDocument parseRtf(QByteArrayView data);

// True when the data starts with "{\rtf" after optional whitespace (and an
// optional UTF-8 byte-order mark).
bool looksLikeRtf(QByteArrayView data);

} // namespace qm
