#include "gui/texttools/texttoolswindow.h"

#include "core/numbers.h"
#include "core/readerstate.h"
#include "core/sizelabel.h"
#include "core/textmerge.h"
#include "core/textsplit.h"
#include "core/twips.h"
#include "gui/controls/aerobutton.h"
#include "gui/controls/twipsplaces.h"
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/filelist.h"
#include "gui/sidebar/folderlist.h"
#include "gui/texttools/workprogress.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/trash.h"
#include "textview/fonts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace qm
{

namespace
{

const QString kInitialPartSize = QStringLiteral("30000");
const QString kFrameStyle =
    QStringLiteral("QGroupBox { border: 1px solid #9ab; margin-top: 7px; }"
                   "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }");

void named(QWidget *w, const char *name, const QString &accessible = {})
{
    w->setObjectName(QString::fromLatin1(name));
    if (!accessible.isEmpty())
        w->setAccessibleName(accessible);
}

// What the part-size box takes from the keyboard: digits, the decimal point
// and backspace; keys that type nothing (arrows, Delete) keep their use.
bool partSizeKeyAccepted(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste))
        return false;
    // X11 reports Delete with the text DEL; it types nothing all the same.
    if (event->key() == Qt::Key_Delete)
        return true;
    const QString typed = event->text();
    if (typed.isEmpty())
        return true;
    if (typed.size() != 1)
        return false;
    const QChar c = typed.front();
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'\b';
}

} // namespace

TextToolsWindow::TextToolsWindow(const TextToolsLinks &links, QWidget *owner)
    // A tool window of the main window: a dialog to the window manager, so
    // it stays above its owner and out of the task bar; fixed in size, with
    // no maximise button.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint),
      m_links(links)
{
    setObjectName(QStringLiteral("TextToolsWindow"));
    setWindowTitle(QStringLiteral("文本管理"));
    build();
    wireLists();
    load();
    // The main window takes its colours and icon only when it starts; the
    // first opening loads the window again with them.
    m_loaded = false;
}

void TextToolsWindow::place(QWidget *w, int leftTw, int topTw, int widthTw, int heightTw)
{
    if (widthTw < 0) {
        w->adjustSize();
        w->move(twips::toPixels(leftTw), twips::toPixels(topTw));
    } else {
        w->setGeometry(twips::toPixels(leftTw), twips::toPixels(topTw), twips::toPixels(widthTw),
                       twips::toPixels(heightTw));
    }
}

void TextToolsWindow::build()
{
    setFont(songti(9));
    // The design's 6570 x 4905 twips hold the frame too; what is left is the
    // client area, down to the "退 出" button and a margin below it.
    setFixedSize(twips::toPixels(6480), twips::toPixels(4800));

    m_hintLabel =
        new QLabel(QStringLiteral("建议同时按下shift键或ctrl键，点击鼠标进行多项选择!"), this);
    named(m_hintLabel, "hintLabel");
    m_hintLabel->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    place(m_hintLabel, 180, 120);

    m_sizeLabel = new QLabel(this);
    named(m_sizeLabel, "sizeLabel");
    m_sizeLabel->setFont(songti(12, true));
    m_sizeLabel->setStyleSheet(QStringLiteral("color: rgb(128,0,0);"));
    // At the top of the hint, to its right, wide enough for "约59K".
    m_sizeLabel->setGeometry(twips::toPixels(5520), m_hintLabel->y(), twips::toPixels(900),
                             m_hintLabel->height() + twips::toPixels(60));
    m_sizeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_driveList = new DriveList(this);
    named(m_driveList, "toolsDriveList", QStringLiteral("驱动器"));
    place(m_driveList, 240, 480, 2175, 330);
    m_folderList = new FolderList(this);
    named(m_folderList, "toolsFolderList", QStringLiteral("文件夹"));
    place(m_folderList, 240, 840, 2175, 3870);
    m_fileList = new FileList(this);
    named(m_fileList, "toolsFileList", QStringLiteral("文件"));
    m_fileList->setPattern(QStringLiteral("*.txt"));
    place(m_fileList, 2520, 480, 2295, 3690);

    m_selectAllBox = new QCheckBox(QStringLiteral("全部选择"), this);
    named(m_selectAllBox, "selectAllBox");
    m_selectAllBox->setFont(songti(12));
    place(m_selectAllBox, 2760, 4440);

    m_splitFrame = new QGroupBox(QStringLiteral("文本分割"), this);
    named(m_splitFrame, "splitFrame", QStringLiteral("文本分割"));
    m_splitFrame->setStyleSheet(kFrameStyle);
    place(m_splitFrame, 4920, 480, 1455, 1755);
    m_partSizeCaption = new QLabel(QStringLiteral("单文件字数"), m_splitFrame);
    named(m_partSizeCaption, "partSizeCaption");
    place(m_partSizeCaption, 240, 360);
    m_partSizeField = new QLineEdit(kInitialPartSize, m_splitFrame);
    named(m_partSizeField, "partSizeField", QStringLiteral("单文件字数"));
    m_partSizeField->setFont(songti(10.5, true));
    m_partSizeField->setToolTip(QStringLiteral("建议分割的文件不要超过30000字！"));
    place(m_partSizeField, 240, 720, 975, 315);
    m_partSizeField->installEventFilter(this);
    m_splitButton = new AeroButton(QStringLiteral("分割保存"), m_splitFrame);
    named(m_splitButton, "splitButton", QStringLiteral("分割保存"));
    place(m_splitButton, 120, 1200, 1215, 375);

    m_mergeFrame = new QGroupBox(QStringLiteral("文本合并"), this);
    named(m_mergeFrame, "mergeFrame", QStringLiteral("文本合并"));
    m_mergeFrame->setStyleSheet(kFrameStyle);
    place(m_mergeFrame, 4920, 2280, 1455, 1155);
    m_backupBox = new QCheckBox(QStringLiteral("备份原文件"), m_mergeFrame);
    named(m_backupBox, "backupBox");
    m_backupBox->setToolTip(QStringLiteral("“合并保存”时有效"));
    place(m_backupBox, 120, 300);
    m_mergeButton = new AeroButton(QStringLiteral("合并保存"), m_mergeFrame);
    named(m_mergeButton, "mergeButton", QStringLiteral("合并保存"));
    place(m_mergeButton, 120, 600, 1215, 375);

    m_deleteButton = new AeroButton(QStringLiteral("删除文件"), this);
    named(m_deleteButton, "deleteButton", QStringLiteral("删除文件"));
    place(m_deleteButton, 5040, 3600, 1215, 375);
    m_quitButton = new AeroButton(QStringLiteral("退 出"), this);
    named(m_quitButton, "quitButton", QStringLiteral("退 出"));
    m_quitButton->setFont(songti(12));
    place(m_quitButton, 5040, 4200, 1215, 495);

    connect(m_splitButton, &QPushButton::clicked, this, &TextToolsWindow::split);
    connect(m_mergeButton, &QPushButton::clicked, this, &TextToolsWindow::merge);
    connect(m_deleteButton, &QPushButton::clicked, this, &TextToolsWindow::deleteChosenFiles);
    connect(m_quitButton, &QPushButton::clicked, this, [this] {
        if (m_links.focusMainWindow)
            m_links.focusMainWindow();
        hide();
    });
    connect(m_selectAllBox, &QCheckBox::toggled, this, &TextToolsWindow::selectAllToggled);
    connect(m_fileList, &FileList::fileChosen, this, &TextToolsWindow::filesClicked);
    // Every edit, typed or pasted through the box's own menu; not the text
    // the window sets when it loads.
    connect(m_partSizeField, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_sizeLabel->setText(partEstimateText(text)); });
}

void TextToolsWindow::load()
{
    if (m_links.icon)
        setWindowIcon(m_links.icon());
    m_selectAllBox->setChecked(false);
    m_backupBox->setChecked(true);
    m_partSizeField->setText(kInitialPartSize);
    m_sizeLabel->clear();
    applyColours();
    m_loaded = true;
}

void TextToolsWindow::applyColours()
{
    if (m_links.formBack) {
        const QColor back = m_links.formBack();
        for (QWidget *w : std::initializer_list<QWidget *>{this, m_selectAllBox, m_backupBox,
                                                           m_splitFrame, m_mergeFrame})
            paintBack(w, back);
    }
    if (m_links.buttonBack) {
        m_mergeButton->setBackColor(m_links.buttonBack());
        m_quitButton->setBackColor(m_mergeButton->backColour());
        m_splitButton->setBackColor(m_mergeButton->backColour());
    }
    if (m_links.listBack) {
        paintBack(m_driveList, m_links.listBack());
        const QColor lists = m_driveList->palette().color(QPalette::Base);
        for (QWidget *w : std::initializer_list<QWidget *>{m_folderList, m_fileList})
            paintBack(w, lists);
        QPalette p = m_partSizeField->palette();
        p.setColor(QPalette::Base, lists);
        m_partSizeField->setPalette(p);
    }
}

void TextToolsWindow::wireLists()
{
    // Start where the side bar stands.
    if (m_links.driveList)
        m_driveList->setDrive(m_links.driveList->drive());
    if (m_links.folderList)
        m_folderList->setPath(m_links.folderList->path());
    m_fileList->setPath(m_folderList->path());

    connect(m_driveList, &DriveList::changed, this, &TextToolsWindow::driveChanged);
    connect(m_folderList, &FolderList::changed, this, &TextToolsWindow::folderChanged);
    // The side bar leads as well. Each list raises its change only when it
    // moves, so the exchange ends once both stand in the same place.
    if (m_links.driveList) {
        connect(m_links.driveList, &DriveList::changed, this, [this] {
            m_driveList->setDrive(m_links.driveList->drive());
            m_folderList->setPath(m_driveList->drive());
        });
    }
    if (m_links.folderList) {
        connect(m_links.folderList, &FolderList::changed, this, [this] {
            const QString folder = m_links.folderList->path();
            m_folderList->setPath(folder);
            if (m_fileList->path() != folder)
                m_fileList->setPath(folder);
        });
    }
}

void TextToolsWindow::driveChanged()
{
    const QString drive = m_driveList->drive();
    if (m_links.folderList)
        m_links.folderList->setPath(drive);
    if (m_links.driveList)
        m_links.driveList->setDrive(drive);
    m_folderList->setPath(drive);
}

void TextToolsWindow::folderChanged()
{
    const QString folder = m_folderList->path();
    if (m_links.fileList && m_links.fileList->path() != folder)
        m_links.fileList->setPath(folder);
    if (m_links.folderList)
        m_links.folderList->setPath(folder);
    if (m_fileList->path() != folder)
        m_fileList->setPath(folder);
    if (m_links.state)
        m_links.state->folderPath = folder;
    m_selectAllBox->setChecked(false);
}

void TextToolsWindow::filesClicked()
{
    const QList<int> rows = m_fileList->selectedRows();
    if (rows.isEmpty())
        return;
    qint64 total = 0;
    for (int row : rows)
        total += sizeInK(QFileInfo(m_fileList->filePath(row)).size());
    m_sizeLabel->setText(sizeText(total));
}

void TextToolsWindow::selectAllToggled(bool on)
{
    if (on) {
        m_fileList->selectAll();
    } else {
        m_fileList->clearSelection();
        m_sizeLabel->clear();
    }
}

QList<int> TextToolsWindow::chosenRows() const
{
    return qm::chosenRows(m_fileList->count(), m_fileList->selectedRows(),
                          m_selectAllBox->isChecked());
}

void TextToolsWindow::open()
{
    if (m_links.state && pathExists(m_links.state->currentFile)) {
        const QString file = m_links.state->currentFile;
        m_driveList->setDrive(file);
        m_folderList->setPath(folderOf(file));
    }
    if (!m_loaded)
        load();
    else if (m_links.icon)
        setWindowIcon(m_links.icon()); // the settings may have changed it
    // Kept on top of every window while the reader is.
    const bool onTop = m_links.state && m_links.state->alwaysOnTop;
    if (onTop != bool(windowFlags() & Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (isHidden() && parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void TextToolsWindow::unloadAtShutdown()
{
    hide();
    m_loaded = false;
}

void TextToolsWindow::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    if (m_links.restoreMainWindow)
        m_links.restoreMainWindow();
    m_loaded = false;
}

bool TextToolsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_partSizeField) {
        if (event->type() == QEvent::KeyPress &&
            !partSizeKeyAccepted(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
            event->accept(); // reaches the box as a key press, which drops it
            return true;
        }
        // An input method's text is typed text too.
        if (event->type() == QEvent::InputMethod) {
            const QString typed = static_cast<QInputMethodEvent *>(event)->commitString();
            for (QChar c : typed)
                if (!((c >= u'0' && c <= u'9') || c == u'.'))
                    return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TextToolsWindow::refreshLists()
{
    // The side bar lists the same folders: a file moved or deleted here must
    // not stay listed there.
    for (FolderList *folders : {m_folderList, m_links.folderList})
        if (folders)
            folders->refresh();
    for (FileList *files : {m_fileList, m_links.fileList})
        if (files)
            files->refresh();
}

void TextToolsWindow::split()
{
    const QList<int> rows = m_fileList->selectedRows();
    if (rows.isEmpty())
        return;
    const QString folder = m_fileList->path();
    const QString name = m_fileList->fileName(rows.first());
    const QString path = m_fileList->filePath(rows.first());
    if (const QFileInfo info(path); info.exists())
        m_sizeLabel->setText(sizeText(sizeInK(info.size())));

    const bool readWhole = m_links.state ? m_links.state->readWhole : true;
    // A source that cannot be read splits as an empty text: into nothing.
    const SplitSource source = readSplitSource(path, readWhole).value_or(SplitSource{});
    const PartSize size =
        choosePartSize(leadingNumber(m_partSizeField->text()), source.text.size());
    if (size.verdict != PartSizeVerdict::Split)
        return;

    QString failure;
    const QString partFolder = makePartFolder(folder, partFolderName(name), &failure);
    PartCutter cutter(source.text, size.size);
    bool cancelled = false;
    if (failure.isEmpty()) {
        WorkProgress progress(this, QStringLiteral("正在分割文本……"), cutter.partCount());
        while (!cutter.atEnd()) {
            const QString body = cutter.nextBody();
            if (!writePart(partFolder, cutter.partsDone(), body, source.encoding, &failure))
                break;
            if (!progress.advance(cutter.partsDone()) && !cutter.atEnd()) {
                cancelled = true;
                break;
            }
        }
    }
    if (!failure.isEmpty()) {
        // The part that failed is the one after those written: the first
        // when the folder could not be made.
        const qsizetype written = qMax<qsizetype>(0, cutter.partsDone() - 1);
        const QString failedPart =
            QDir::toNativeSeparators(QDir(partFolder).filePath(partFileName(written + 1)));
        if (m_links.dialogs) {
            m_links.dialogs->message(
                this,
                notice(QStringLiteral("文本分割未完成：第%1个文件无法写入，已分割出%2个文件。")
                           .arg(written + 1)
                           .arg(written) +
                       QStringLiteral("\r\n\r\n") + failedPart + QStringLiteral("\r\n") + failure));
        }
        // The list stays at the source, so the split can be run again.
        refreshLists();
        return;
    }
    const QString said =
        cancelled ? QStringLiteral("文本分割已取消，已分割出%1个文件").arg(cutter.partsDone())
                  : QStringLiteral("文本分割完毕,请继续阅读");
    if (m_links.dialogs)
        m_links.dialogs->message(this, notice(said));
    m_folderList->setPath(partFolder);
    refreshLists();
}

void TextToolsWindow::merge()
{
    const QList<int> rows = chosenRows();
    if (rows.isEmpty() || !m_links.dialogs)
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("保存");
    request.filterName = QStringLiteral("文本文件(*.txt)");
    request.pattern = QStringLiteral("*.txt");
    request.initialFolder = programFolder();
    const QString output = mergeOutputPath(m_links.dialogs->saveFile(this, request));
    if (output.isEmpty())
        return;

    QStringList names;
    for (int row : rows)
        names << m_fileList->fileName(row);
    MergeJob job(m_fileList->path(), names, output, m_backupBox->isChecked());
    const auto sayFailure = [&](const QString &why) {
        m_links.dialogs->message(
            this, notice(QStringLiteral("文本合并未完成，合并文件没有写入，原文件都未移动：") +
                         QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(output) +
                         QStringLiteral("\r\n") + why));
    };
    if (!job.begin()) {
        sayFailure(job.failure());
        return;
    }
    bool cancelled = false;
    {
        WorkProgress progress(this, QStringLiteral("正在合并文本……"), job.sourceCount());
        while (!job.atEnd()) {
            job.step();
            if (!progress.advance(job.sourcesDone())) {
                cancelled = true;
                break;
            }
        }
    }
    if (cancelled) {
        job.cancel();
        return;
    }
    const MergeJob::Result result = job.finish();
    if (!result.written) {
        sayFailure(result.failure);
        refreshLists();
        return;
    }
    QString said = QStringLiteral("文本合并完毕,请继续阅读");
    if (!result.stayed.isEmpty())
        said +=
            QStringLiteral("\r\n\r\n下列文件未能移入txtbak（txtbak中已有同名文件，或无法写入），"
                           "仍在原处：\r\n") +
            result.stayed.join(QStringLiteral("\r\n"));
    m_links.dialogs->message(this, notice(said));
    refreshLists();
}

void TextToolsWindow::deleteChosenFiles()
{
    if (!m_links.dialogs)
        return;
    const MsgResult answer = m_links.dialogs->message(
        this, question(QStringLiteral("确实要删除文件么？"), MsgButtons::YesNo, MsgResult::No));
    if (answer != MsgResult::Yes)
        return;
    QString refused;
    for (int row : chosenRows()) {
        const QString path = m_fileList->filePath(row);
        QString why;
        if (!recycleFile(path, &why))
            refused += QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(path) +
                       QStringLiteral("\r\n") + why;
    }
    refreshLists();
    if (!refused.isEmpty())
        m_links.dialogs->message(
            this, notice(QStringLiteral("下列文件无法移到回收站，仍在原处：") + refused));
}

} // namespace qm
