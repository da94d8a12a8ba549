#pragma once
// Texts of distinct characters, so every piece cut from them tells where it
// was cut: the material of the stealth feed tests.

#include <QString>

namespace qm::test
{

// n distinct characters, so every piece tells where it was cut.
inline QString numberedText(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(0x4E00 + i);
    return s;
}

// Characters first..last (1-based, inclusive) of t.
inline QString chars(const QString &t, int first, int last)
{
    return t.mid(first - 1, last - first + 1);
}

// 100 different characters, so every chunk tells where it was cut.
inline QString hundred()
{
    return numberedText(100);
}

// Characters a..b of the hundred, counted from 1.
inline QString chars(int a, int b)
{
    return chars(hundred(), a, b);
}

} // namespace qm::test
