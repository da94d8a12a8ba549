#pragma once
// Number and truth conversions of the texts the program keeps in its files
// and reads from its input fields.

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace qm
{

// Removes leading and trailing U+0020 and nothing else (tabs and other
// white space stay).
QStringView trimBlanks(QStringView text);
QString trimBlanks(const QString &text);

// The leading-number rule: the value of the longest leading part of the text
// that reads as a decimal number, 0 when there is none. Leading blanks, tabs
// and line feeds are skipped; then an optional sign, digits with an optional
// "." and fraction (".5" and "5." count), and an optional exponent ("e" or
// "E", optional sign, digits). Reading stops at the first character that does
// not fit, so "12abc" is 12 and "1 2" is 1. Never fails; an exponent beyond
// the range of a double gives an infinite value (or 0 for a tiny one), which
// the rounding functions below refuse.
double leadingNumber(QStringView text);

// Rounds half to even to a signed 16-bit or 32-bit integer ("2.5" -> 2,
// "3.5" -> 4, "-2.5" -> -2). Empty when the rounded value does not fit, or
// the value is not finite.
std::optional<qint16> roundToInt16(double value);
std::optional<qint32> roundToInt32(double value);

// The truth conversion: "True" or "False" in any letter case, or a whole text
// that is a decimal number (0 is false, any other number true). Surrounding
// blanks are ignored. Anything else, the empty text included, fails.
std::optional<bool> toBool(QStringView text);

// The integer conversion: the whole text (surrounding blanks ignored) must be
// a decimal number, such as "-16761024" or "2.5"; it is rounded half to even
// to the target width. Empty, non-numeric or out-of-range text fails.
std::optional<qint16> toInt16(QStringView text);
std::optional<qint32> toInt32(QStringView text);

// The written form of a flag: "True" or "False".
QString flagText(bool value);

// The shortest decimal text that reads back as the same 32-bit float, such as
// "18", "10.5" or "1e+20" (the form in which a font size is stored).
QString numberText(float value);

} // namespace qm
