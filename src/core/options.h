#pragma once
// The settings of the reader as Options.ini keeps them: the 24 keys of
// section "OPTION" with their written forms and first-run defaults, and the
// typed values they stand for. This is the one place for key names and forms;
// the widgets only apply and collect the values.

#include "core/profilefile.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <bitset>

namespace qm
{

// In the order of reading and writing.
enum class OptionKey {
    TextBackColour,        // "textBackColor"
    FontSize,              // "textFontSize"
    TextColour,            // "textforeColor"
    ChunkSize,             // "text2str"
    Interval,              // "text3str"
    SavePath,              // "Savepath"
    OpenPath,              // "Openpath"
    EditingOn,             // "SaveVisible"
    FolderPath,            // "Dirpath"
    FocusedTitleTarget,    // "option10"
    RestMinutes,           // "timlong"
    FloatingBarTarget,     // "option12"
    SingleLine,            // "option2"
    DoubleLine,            // "option3"
    ResumeCaret,           // "selstratu"
    Bold,                  // "Fcuti"
    PageButtons,           // "Npagevisible"
    NextPageOpensNextFile, // "nextfile"
    Locked,                // "Txtlocked"
    IconName,              // "Iconame"
    ArrowsOpenFiles,       // "Rnextfile"
    ReadWhole,             // "Fopenbin"
    CustomIcon,            // "icorgb"
    AlwaysOnTop,           // "Topshow"
};
inline constexpr int kOptionKeyCount = 24;

// How a value is written and read back.
enum class ValueForm {
    Colour,    // integer text of 0x00BBGGRR; read by the integer conversion
    Number,    // shortest decimal text; read by the leading-number rule
    Integer16, // integer text; read by the leading-number rule, rounded to 16 bits
    FieldText, // written as the number the text reads as, read back as the trimmed text
    Text,      // written and read as it is
    Flag,      // "True"/"False"; read by the truth conversion
    PageMark,  // "true"/"false" (see PageButtonsMark); read by the truth conversion
    DigitFlag, // "1"/"0"; read by the leading-number rule, non-zero is true
};

struct OptionKeyInfo {
    OptionKey key;
    QStringView name;
    ValueForm form;
    QStringView defaultText; // what the first shutdown writes when nothing changed
};

const std::array<OptionKeyInfo, kOptionKeyCount> &optionKeyTable();
const OptionKeyInfo &optionKeyInfo(OptionKey key);

inline constexpr QStringView kOptionsSection = u"OPTION";

// The page buttons' visibility as the next-page button remembers it for the
// settings file: nothing until start-up or the menu item sets it, the first
// run's "False", then "true"/"false" from the file or the menu item.
enum class PageButtonsMark { Unset, FirstRunHidden, Shown, Hidden };

// Every setting, typed. The initial values are the first-run defaults
// (optionKeyTable()'s defaultText is their written form), except the folder,
// which is the user's documents folder at run time.
struct Options {
    qint32 textBackColour = 0x00FFC0C0; // 0x00BBGGRR
    double fontSize = 18;               // points; 0 when the file held no number
    qint32 textColour = 0;              // 0x00BBGGRR
    QString chunkSizeText = QStringLiteral("30");
    QString intervalText = QStringLiteral("6");
    QString savePath;
    QString openPath; // the current document
    bool editingOn = false;
    QString folderPath;
    bool focusedTitleTarget = true;
    qint16 restMinutes = 0;
    bool floatingBarTarget = false;
    bool singleLine = true;
    bool doubleLine = false;
    // The caret of continue-last-reading, kept as the text the history menu
    // holds (the file's text is taken over unchecked).
    QString resumeCaret = QStringLiteral("0");
    bool bold = false;
    PageButtonsMark pageButtons = PageButtonsMark::FirstRunHidden;
    bool nextPageOpensNextFile = true;
    bool locked = true;
    QString iconName; // file name of the custom icon in the program folder
    bool arrowsOpenFiles = true;
    bool readWhole = true;
    bool customIcon = false;
    bool alwaysOnTop = false;

    bool operator==(const Options &) const = default;
};

using OptionKeySet = std::bitset<kOptionKeyCount>;
inline bool has(const OptionKeySet &set, OptionKey key)
{
    return set.test(size_t(key));
}

// Reads every key into `values`. A key whose text fails its conversion leaves
// its value as it stands; the keys that were taken are returned.
OptionKeySet readOptions(const ProfileFile &file, Options &values);

// The written form of one value.
QString optionText(const Options &values, OptionKey key);

// Writes every key in table order. Without an existing current document
// "Openpath" is not written (the file keeps the path of the last document)
// and "selstratu" keeps what the file holds, the caret that goes with it.
void writeOptions(ProfileFile &file, const Options &values, bool documentExists);

} // namespace qm
