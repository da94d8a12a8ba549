#include "gui/options/optionsapply.h"

#include "core/numbers.h"
#include "core/profilefile.h"
#include "gui/controls/aerobutton.h"
#include "gui/controls/optionbutton.h"
#include "gui/history/historymenu.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

namespace qm
{

namespace
{
const QString kSection = QStringLiteral("OPTION");

// Selects or clears one option button of an exclusive group. Selecting runs
// the button's click behaviour, as a click by the user would.
void setOption(QRadioButton *button, bool on)
{
    if (!button)
        return;
    if (on) {
        if (!button->isChecked())
            button->click();
        return;
    }
    clearOption(button);
}

void setFontSize(ReadingView *view, double size)
{
    // A missing or unreadable size (0) leaves the view's size as it is.
    if (!view || !std::isfinite(size) || size <= 0 || size > 1638)
        return;
    QFont f = view->font();
    f.setPointSizeF(size);
    view->setFont(f);
}

void setBold(ReadingView *view, bool bold)
{
    QFont f = view->font();
    f.setBold(bold);
    view->setFont(f);
}

QString numberTextOf(double v)
{
    return QString::number(v, 'g', 15);
}
} // namespace

const std::array<QString, 24> &optionKeys()
{
    static const std::array<QString, 24> keys{
        QStringLiteral("textBackColor"), QStringLiteral("textFontSize"),
        QStringLiteral("textforeColor"), QStringLiteral("text2str"),
        QStringLiteral("text3str"),      QStringLiteral("Savepath"),
        QStringLiteral("Openpath"),      QStringLiteral("SaveVisible"),
        QStringLiteral("Dirpath"),       QStringLiteral("option10"),
        QStringLiteral("timlong"),       QStringLiteral("option12"),
        QStringLiteral("option2"),       QStringLiteral("option3"),
        QStringLiteral("selstratu"),     QStringLiteral("Fcuti"),
        QStringLiteral("Npagevisible"),  QStringLiteral("nextfile"),
        QStringLiteral("Txtlocked"),     QStringLiteral("Iconame"),
        QStringLiteral("Rnextfile"),     QStringLiteral("Fopenbin"),
        QStringLiteral("icorgb"),        QStringLiteral("Topshow")};
    return keys;
}

QString optionsFilePath()
{
    return programFolder() + QStringLiteral("Options.ini");
}

qint32 colourValue(const QColor &c)
{
    return qint32(quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16);
}

QColor colourFromValue(qint32 value)
{
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void loadOptions(const OptionTargets &t, const QString &iniPath)
{
    ReaderState &state = *t.state;
    const ProfileFile file(iniPath);
    std::array<QString, 24> v;
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = file.value(kSection, optionKeys()[i]);

    // A value whose conversion fails leaves its target as it stands.
    if (auto c = toInt32(v[0]))
        t.plainView->setBackColor(colourFromValue(*c));
    const double size = leadingNumber(v[1]);
    setFontSize(t.plainView, size);
    if (auto c = toInt32(v[2]))
        t.plainView->setForeColor(colourFromValue(*c));
    setFontSize(t.richView, size);

    t.chunkSizeField->setText(trimBlanks(v[3]));
    t.intervalField->setText(trimBlanks(v[4]));

    state.savePath = v[5];
    state.openPath = v[6];
    state.resumePath = v[6];

    if (t.pointFileBrowser) {
        if (trimBlanks(state.openPath).isEmpty())
            t.pointFileBrowser(v[8], v[8]);
        else
            t.pointFileBrowser(state.openPath, folderOf(state.openPath));
    }

    if (auto b = toBool(v[7]))
        t.Save->setVisible(*b);
    t.Edit->setVisible(t.Save->isVisible());

    if (auto b = toBool(v[9]))
        setOption(t.targetOptions[0], *b);
    if (auto n = roundToInt16(leadingNumber(trimBlanks(v[10]))))
        state.restMinutes = *n;
    setOption(t.targetOptions[1], false); // a chosen window is never remembered
    if (auto b = toBool(v[11]))
        setOption(t.targetOptions[2], *b);
    if (auto b = toBool(v[12]))
        setOption(t.singleLineOption, *b);
    if (auto b = toBool(v[13]))
        setOption(t.doubleLineOption, *b);

    t.historyMenu->setTag(0, v[14]);

    if (auto b = toBool(v[15])) {
        t.boldAction->setChecked(*b);
        setBold(t.plainView, *b);
        setBold(t.richView, *b);
    }
    if (auto b = toBool(v[16])) {
        t.nextPageButton->setVisible(*b);
        t.previousPageButton->setVisible(*b);
        const bool shown = !t.nextPageButton->isHidden();
        t.pageButtonsAction->setChecked(shown);
        t.nextPageButton->setTag(shown ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (auto b = toBool(v[17]))
        state.nextPageOpensNextFile = *b;
    if (auto b = toBool(v[18])) {
        t.plainView->setLocked(*b);
        t.richView->setLocked(*b);
    }
    if (t.Save->isVisible()) {
        t.plainView->setLocked(false);
        t.richView->setLocked(false);
    }
    const QString icon = trimBlanks(v[19]);
    state.iconFile = icon.isEmpty() ? QString() : programFolder() + icon;
    if (auto b = toBool(v[20]))
        state.arrowsOpenFiles = *b;
    if (auto b = toBool(v[21]))
        state.readWhole = *b;
    if (auto b = toBool(v[22]))
        state.customIcon = *b;
    const double top = leadingNumber(v[23]);
    state.alwaysOnTop = std::isfinite(top) ? top != 0 : true;
}

bool saveOptions(const OptionTargets &t, const QString &iniPath)
{
    const ReaderState &state = *t.state;
    std::array<QString, 24> v;
    v[0] = QString::number(colourValue(t.plainView->backColor()));
    v[1] = numberText(float(t.plainView->font().pointSizeF()));
    v[2] = QString::number(colourValue(t.plainView->foreColor()));
    v[3] = numberTextOf(leadingNumber(t.chunkSizeField->text()));
    v[4] = numberTextOf(leadingNumber(t.intervalField->text()));
    v[5] = state.savePath;
    v[6] = state.currentFile;
    v[7] = flagText(t.Save->isVisible());
    v[8] = state.folderPath;
    v[9] = flagText(t.targetOptions[0]->isChecked());
    v[10] = QString::number(state.restMinutes);
    v[11] = flagText(t.targetOptions[2]->isChecked());
    v[12] = flagText(t.singleLineOption->isChecked());
    v[13] = flagText(t.doubleLineOption->isChecked());
    v[14] = QString::number(state.recordedCaret);
    v[15] = flagText(t.boldAction->isChecked());
    v[16] = t.nextPageButton->tag();
    v[17] = flagText(state.nextPageOpensNextFile);
    v[18] = flagText(t.plainView->isLocked());
    v[19] = state.iconFile.isEmpty()
                ? QString()
                : trimBlanks(state.iconFile.mid(state.iconFile.lastIndexOf(u'/') + 1));
    v[20] = flagText(state.arrowsOpenFiles);
    v[21] = flagText(state.readWhole);
    v[22] = flagText(state.customIcon);
    v[23] = t.alwaysOnTopAction->isChecked() ? QStringLiteral("1") : QStringLiteral("0");

    ProfileFile file(iniPath);
    // Without a document of its own the run keeps the caret that goes with
    // the path the file keeps.
    if (!FileExists(state.currentFile) && file.contains(kSection, optionKeys()[14]))
        v[14] = file.value(kSection, optionKeys()[14]);
    for (size_t i = 0; i < v.size(); ++i) {
        // The open document's path is kept only while it names a file.
        if (i == 6 && !FileExists(state.currentFile))
            continue;
        file.setValue(kSection, optionKeys()[i], v[i]);
    }
    return file.save();
}

} // namespace qm
