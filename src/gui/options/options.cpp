#include "gui/options/options.h"

#include "gui/controls/aerobutton.h"
#include "gui/controls/optionbutton.h"
#include "textview/readingview.h"
#include "gui/history/historymenu.h"
#include "core/numbers.h"
#include "platform/paths.h"
#include "core/profilefile.h"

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

const std::array<QString, 24> &OptionKeys()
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

void LoadOptions(const OptionTargets &t, const QString &iniPath)
{
    Module1 &m = *t.m;
    const ProfileFile file(iniPath);
    std::array<QString, 24> v;
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = file.value(kSection, OptionKeys()[i]);

    // A value whose conversion fails leaves its target as it stands.
    if (auto c = toInt32(v[0]))
        t.Text1->setBackColor(colourFromValue(*c));
    const double size = leadingNumber(v[1]);
    setFontSize(t.Text1, size);
    if (auto c = toInt32(v[2]))
        t.Text1->setForeColor(colourFromValue(*c));
    setFontSize(t.text12, size);

    t.Text2->setText(trimBlanks(v[3]));
    t.Text3->setText(trimBlanks(v[4]));

    m.SavePath = v[5];
    m.OpenPath = v[6];
    m.ResumePath = v[6];

    if (t.pointFileBrowser) {
        if (trimBlanks(m.OpenPath).isEmpty())
            t.pointFileBrowser(v[8], v[8]);
        else
            t.pointFileBrowser(m.OpenPath, folderOf(m.OpenPath));
    }

    if (auto b = toBool(v[7]))
        t.Save->setVisible(*b);
    t.Edit->setVisible(t.Save->isVisible());

    if (auto b = toBool(v[9]))
        setOption(t.Option1[0], *b);
    if (auto n = roundToInt16(leadingNumber(trimBlanks(v[10]))))
        m.RestMinutes = *n;
    setOption(t.Option1[1], false); // a chosen window is never remembered
    if (auto b = toBool(v[11]))
        setOption(t.Option1[2], *b);
    if (auto b = toBool(v[12]))
        setOption(t.Option2, *b);
    if (auto b = toBool(v[13]))
        setOption(t.Option3, *b);

    t.Lishi->setTag(0, v[14]);

    if (auto b = toBool(v[15])) {
        t.Fcuti->setChecked(*b);
        setBold(t.Text1, *b);
        setBold(t.text12, *b);
    }
    if (auto b = toBool(v[16])) {
        t.Command1->setVisible(*b);
        t.Command2->setVisible(*b);
        const bool shown = !t.Command1->isHidden();
        t.ManuCmdV->setChecked(shown);
        t.Command1->setTag(shown ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (auto b = toBool(v[17]))
        m.SmartNext = *b;
    if (auto b = toBool(v[18])) {
        t.Text1->setLocked(*b);
        t.text12->setLocked(*b);
    }
    if (t.Save->isVisible()) {
        t.Text1->setLocked(false);
        t.text12->setLocked(false);
    }
    const QString icon = trimBlanks(v[19]);
    m.IconFile = icon.isEmpty() ? QString() : programFolder() + icon;
    if (auto b = toBool(v[20]))
        m.ArrowNext = *b;
    if (auto b = toBool(v[21]))
        m.OpenBinary = *b;
    if (auto b = toBool(v[22]))
        m.IconFlag = *b;
    const double top = leadingNumber(v[23]);
    m.TopShow = std::isfinite(top) ? top != 0 : true;
}

bool SaveOptions(const OptionTargets &t, const QString &iniPath)
{
    const Module1 &m = *t.m;
    std::array<QString, 24> v;
    v[0] = QString::number(colourValue(t.Text1->backColor()));
    v[1] = numberText(float(t.Text1->font().pointSizeF()));
    v[2] = QString::number(colourValue(t.Text1->foreColor()));
    v[3] = numberTextOf(leadingNumber(t.Text2->text()));
    v[4] = numberTextOf(leadingNumber(t.Text3->text()));
    v[5] = m.SavePath;
    v[6] = m.CurFile;
    v[7] = flagText(t.Save->isVisible());
    v[8] = m.DirPath;
    v[9] = flagText(t.Option1[0]->isChecked());
    v[10] = QString::number(m.RestMinutes);
    v[11] = flagText(t.Option1[2]->isChecked());
    v[12] = flagText(t.Option2->isChecked());
    v[13] = flagText(t.Option3->isChecked());
    v[14] = QString::number(m.CurSelStart);
    v[15] = flagText(t.Fcuti->isChecked());
    v[16] = t.Command1->Tag();
    v[17] = flagText(m.SmartNext);
    v[18] = flagText(t.Text1->Locked());
    v[19] = m.IconFile.isEmpty() ? QString()
                                 : trimBlanks(m.IconFile.mid(m.IconFile.lastIndexOf(u'/') + 1));
    v[20] = flagText(m.ArrowNext);
    v[21] = flagText(m.OpenBinary);
    v[22] = flagText(m.IconFlag);
    v[23] = t.ManuTop->isChecked() ? QStringLiteral("1") : QStringLiteral("0");

    ProfileFile file(iniPath);
    // Without a document of its own the run keeps the caret that goes with
    // the path the file keeps.
    if (!FileExists(m.CurFile) && file.contains(kSection, OptionKeys()[14]))
        v[14] = file.value(kSection, OptionKeys()[14]);
    for (size_t i = 0; i < v.size(); ++i) {
        // The open document's path is kept only while it names a file.
        if (i == 6 && !FileExists(m.CurFile))
            continue;
        file.setValue(kSection, OptionKeys()[i], v[i]);
    }
    return file.save();
}

} // namespace qm
