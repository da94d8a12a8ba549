/*
 * Converts section "OPTION" of the settings file to the typed Options and back, driven by one
 * table that gives each key's name, written form and default. readOptions converts each key's text
 * with the matching conversion and reports which keys it took. writeOptions stores optionText's
 * written form of each value. Both walk the table in order, and optionKeyInfo indexes that table
 * by the enum's value.
 */
#include "core/options.h"

#include "core/numbers.h"

#include <cmath>

namespace qm
{

// Built once on the first call, and its entries must stay in OptionKey order because optionKeyInfo
// indexes the array by the enum. The defaults are the written forms of Options' initial values,
// e.g. 16761024 is 0x00FFC0C0, the initial background colour.
const std::array<OptionKeyInfo, kOptionKeyCount> &optionKeyTable()
{
    using K = OptionKey;
    using F = ValueForm;
    static const std::array<OptionKeyInfo, kOptionKeyCount> table{{
        {K::TextBackColour, u"textBackColor", F::Colour, u"16761024"},
        {K::FontSize, u"textFontSize", F::Number, u"18"},
        {K::TextColour, u"textforeColor", F::Colour, u"0"},
        {K::ChunkSize, u"text2str", F::FieldText, u"30"},
        {K::Interval, u"text3str", F::FieldText, u"6"},
        {K::SavePath, u"Savepath", F::Text, u""},
        {K::OpenPath, u"Openpath", F::Text, u""},
        {K::EditingOn, u"SaveVisible", F::Flag, u"False"},
        {K::FolderPath, u"Dirpath", F::Text, u""},
        {K::FocusedTitleTarget, u"option10", F::Flag, u"True"},
        {K::RestMinutes, u"timlong", F::Integer16, u"0"},
        {K::FloatingBarTarget, u"option12", F::Flag, u"False"},
        {K::SingleLine, u"option2", F::Flag, u"True"},
        {K::DoubleLine, u"option3", F::Flag, u"False"},
        {K::ResumeCaret, u"selstratu", F::Text, u"0"},
        {K::Bold, u"Fcuti", F::Flag, u"False"},
        {K::PageButtons, u"Npagevisible", F::PageMark, u"False"},
        {K::NextPageOpensNextFile, u"nextfile", F::Flag, u"True"},
        {K::Locked, u"Txtlocked", F::Flag, u"True"},
        {K::IconName, u"Iconame", F::Text, u""},
        {K::ArrowsOpenFiles, u"Rnextfile", F::Flag, u"True"},
        {K::ReadWhole, u"Fopenbin", F::Flag, u"True"},
        {K::CustomIcon, u"icorgb", F::Flag, u"False"},
        {K::AlwaysOnTop, u"Topshow", F::DigitFlag, u"0"},
    }};
    return table;
}

const OptionKeyInfo &optionKeyInfo(OptionKey key)
{
    return optionKeyTable()[size_t(key)];
}

namespace
{

// Assigns `value` to `target` when the conversion gave one.
template <typename T, typename U> bool take(T &target, const std::optional<U> &value)
{
    // On a failed conversion the target keeps its current value.
    if (!value)
        return false;
    target = T(*value);
    return true;
}

// The field texts are written as the number they read as.
QString fieldNumberText(const QString &text)
{
    // Precision 15 with 'g' drops trailing zeros, e.g. "30.0" gives "30" and "2.50" gives "2.5".
    // Text with no leading number, the empty text included, gives "0".
    return QString::number(leadingNumber(text), 'g', 15);
}

QString pageMarkText(PageButtonsMark mark)
{
    // The truth conversion ignores case, so a written "False" reads back as Hidden. Unset's empty
    // text fails that conversion on reading.
    switch (mark) {
    case PageButtonsMark::Unset:
        return QString();
    case PageButtonsMark::FirstRunHidden:
        return QStringLiteral("False");
    case PageButtonsMark::Shown:
        return QStringLiteral("true");
    case PageButtonsMark::Hidden:
        return QStringLiteral("false");
    }
    // Reached only for a value outside the four enumerators.
    return QString();
}

} // namespace

OptionKeySet readOptions(const ProfileFile &file, Options &o)
{
    OptionKeySet taken;
    // Each key is read even after another has failed; a failure clears only that key's bit.
    for (const OptionKeyInfo &info : optionKeyTable()) {
        const QString text = file.value(kOptionsSection, info.name);
        // Keys read without a conversion that can fail keep ok true, so they always count as
        // taken.
        bool ok = true;
        switch (info.key) {
        case OptionKey::TextBackColour:
            ok = take(o.textBackColour, toInt32(text));
            break;
        case OptionKey::FontSize:
            // The leading-number rule never fails, so text without a number sets the size to 0
            // instead of keeping it.
            o.fontSize = leadingNumber(text);
            break;
        case OptionKey::TextColour:
            ok = take(o.textColour, toInt32(text));
            break;
        case OptionKey::ChunkSize:
            o.chunkSizeText = trimBlanks(text);
            break;
        case OptionKey::Interval:
            o.intervalText = trimBlanks(text);
            break;
        case OptionKey::SavePath:
            o.savePath = text;
            break;
        case OptionKey::OpenPath:
            o.openPath = text;
            break;
        case OptionKey::EditingOn:
            ok = take(o.editingOn, toBool(text));
            break;
        case OptionKey::FolderPath:
            o.folderPath = text;
            break;
        case OptionKey::FocusedTitleTarget:
            ok = take(o.focusedTitleTarget, toBool(text));
            break;
        case OptionKey::RestMinutes:
            // This takes the leading number, so "12 min" reads as 12 and "12.5" rounds half to
            // even to 12. "40000" is beyond 16 bits, so it fails and the current minutes stay.
            ok = take(o.restMinutes, roundToInt16(leadingNumber(trimBlanks(text))));
            break;
        case OptionKey::FloatingBarTarget:
            ok = take(o.floatingBarTarget, toBool(text));
            break;
        case OptionKey::SingleLine:
            ok = take(o.singleLine, toBool(text));
            break;
        case OptionKey::DoubleLine:
            ok = take(o.doubleLine, toBool(text));
            break;
        case OptionKey::ResumeCaret:
            o.resumeCaret = text;
            break;
        case OptionKey::Bold:
            ok = take(o.bold, toBool(text));
            break;
        case OptionKey::PageButtons:
            // Reading gives only Shown or Hidden, never FirstRunHidden or Unset.
            if (const auto b = toBool(text))
                o.pageButtons = *b ? PageButtonsMark::Shown : PageButtonsMark::Hidden;
            else
                ok = false;
            break;
        case OptionKey::NextPageOpensNextFile:
            ok = take(o.nextPageOpensNextFile, toBool(text));
            break;
        case OptionKey::Locked:
            ok = take(o.locked, toBool(text));
            break;
        case OptionKey::IconName:
            o.iconName = trimBlanks(text);
            break;
        case OptionKey::ArrowsOpenFiles:
            ok = take(o.arrowsOpenFiles, toBool(text));
            break;
        case OptionKey::ReadWhole:
            ok = take(o.readWhole, toBool(text));
            break;
        case OptionKey::CustomIcon:
            ok = take(o.customIcon, toBool(text));
            break;
        case OptionKey::AlwaysOnTop: {
            // An exponent too large for a double still reads as a number.
            const double top = leadingNumber(text);
            // Any finite non-zero value is true, e.g. "-0.5"; "abc" reads as 0 and so gives false.
            // This key never fails.
            o.alwaysOnTop = std::isfinite(top) ? top != 0 : true;
            break;
        }
        }
        taken.set(size_t(info.key), ok);
    }
    return taken;
}

QString optionText(const Options &o, OptionKey key)
{
    switch (key) {
    case OptionKey::TextBackColour:
        // Colours and minutes are written as plain integer text, which their readings take back
        // unchanged.
        return QString::number(o.textBackColour);
    case OptionKey::FontSize:
        // The value is narrowed to a float first, so the text is the shortest one for that float,
        // e.g. 18 gives "18".
        return numberText(float(o.fontSize));
    case OptionKey::TextColour:
        return QString::number(o.textColour);
    case OptionKey::ChunkSize:
        // The field text is normalised on writing, e.g. "30 lines" is stored as "30".
        return fieldNumberText(o.chunkSizeText);
    case OptionKey::Interval:
        return fieldNumberText(o.intervalText);
    case OptionKey::SavePath:
        return o.savePath;
    case OptionKey::OpenPath:
        return o.openPath;
    case OptionKey::EditingOn:
        return flagText(o.editingOn);
    case OptionKey::FolderPath:
        return o.folderPath;
    case OptionKey::FocusedTitleTarget:
        return flagText(o.focusedTitleTarget);
    case OptionKey::RestMinutes:
        return QString::number(o.restMinutes);
    case OptionKey::FloatingBarTarget:
        return flagText(o.floatingBarTarget);
    case OptionKey::SingleLine:
        return flagText(o.singleLine);
    case OptionKey::DoubleLine:
        return flagText(o.doubleLine);
    case OptionKey::ResumeCaret:
        return o.resumeCaret;
    case OptionKey::Bold:
        return flagText(o.bold);
    case OptionKey::PageButtons:
        return pageMarkText(o.pageButtons);
    case OptionKey::NextPageOpensNextFile:
        return flagText(o.nextPageOpensNextFile);
    case OptionKey::Locked:
        return flagText(o.locked);
    case OptionKey::IconName:
        return o.iconName;
    case OptionKey::ArrowsOpenFiles:
        return flagText(o.arrowsOpenFiles);
    case OptionKey::ReadWhole:
        return flagText(o.readWhole);
    case OptionKey::CustomIcon:
        return flagText(o.customIcon);
    case OptionKey::AlwaysOnTop:
        // Written as a digit, the form that the leading-number reading expects.
        return o.alwaysOnTop ? QStringLiteral("1") : QStringLiteral("0");
    }
    return QString();
}

void writeOptions(ProfileFile &file, const Options &values, bool documentExists)
{
    const QStringView caretKey = optionKeyInfo(OptionKey::ResumeCaret).name;
    // The file's caret stays only when there is no current document and the file already holds a
    // caret. Otherwise the caret from Options is written.
    const bool keepCaret = !documentExists && file.contains(kOptionsSection, caretKey);
    const QString keptCaret = keepCaret ? file.value(kOptionsSection, caretKey) : QString();
    for (const OptionKeyInfo &info : optionKeyTable()) {
        // Skipping the key leaves the path the file already stores untouched.
        if (info.key == OptionKey::OpenPath && !documentExists)
            continue;
        if (info.key == OptionKey::ResumeCaret && keepCaret)
            file.setValue(kOptionsSection, info.name, keptCaret);
        else
            file.setValue(kOptionsSection, info.name, optionText(values, info.key));
    }
}

} // namespace qm
