#include "gui/mainwindow/form1.h"

#include "gui/controls/aerobutton.h"
#include "gui/sidebar/drivelist.h"
#include "gui/sidebar/filelist.h"
#include "gui/sidebar/folderlist.h"
#include "textview/fonts.h"
#include "textview/readingview.h"
#include "core/documentread.h"
#include "core/numbers.h"
#include "platform/dialogs.h"
#include "platform/foreignwindows.h"
#include "platform/paths.h"
#include "gui/options/options.h"
#include "gui/mainwindow/icons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

namespace qm
{

namespace
{
const QColor kFormBack(220, 240, 250);
const QColor kButtonBack(225, 245, 255);
const QColor kListBack(245, 250, 245);
const QColor kMenuBack(230, 245, 250);
const QColor kMenuHighlight(40, 90, 170);
const QString kHelpSentence =
    QStringLiteral("为了更方便的使用本软件，请仔细阅读帮助说明，以了解更多特色功能.");

QAction *item(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void paintBack(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    // Buttons fill from the Button role, which would paint the style's grey.
    w->setBackgroundRole(QPalette::Window);
    w->setAutoFillBackground(true);
}

// The command line names one .txt path, perhaps in quotes; anything else
// opens nothing.
QString commandLinePath(const QString &commandLine)
{
    QString path = commandLine;
    if (path.startsWith(u'"'))
        path.remove(0, 1);
    if (path.endsWith(u'"'))
        path.chop(1);
    return FileExtension(path) == QLatin1String("txt") ? path : QString();
}

void named(QWidget *w, const char *name, const QString &caption = {})
{
    w->setObjectName(QString::fromLatin1(name));
    if (!caption.isEmpty())
        w->setAccessibleName(caption);
}
} // namespace

Form1::Form1(Dialogs &dialogs_, ForeignWindows &windows_, QWidget *parent)
    : QMainWindow(parent), dialogs(dialogs_), windows(windows_)
{
    setObjectName(QStringLiteral("Form1"));
    buildMenus();
    buildControls();
    Lishi = new HistoryMenu(MANULI, this);
    loader = new DocumentLoader(m, ReaderViews{Text1, text12, LabLenStr, List1}, *Lishi, this);
    loader->setCaption = [this](const QString &caption) { setWindowTitle(caption); };
    loader->pointSideBarAt = [this](const QString &path) { pointSideBarAt(path); };
    Image1 = builtInIcon();
    Image2ico = hiddenIcon();
    wireHistory();
    wireOptions();
    wireNavigation();
    wireStealth();
}

Form1::~Form1() = default;

void Form1::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));

    Munfile = bar->addMenu(QStringLiteral("文件(&F)"));
    Munfile->setObjectName(QStringLiteral("Munfile"));
    Open = item(Munfile, "Open", QStringLiteral("打开(&O)"));
    Save = item(Munfile, "Save", QStringLiteral("保存(&S)"));
    ManuTop = item(Munfile, "ManuTop", QStringLiteral("窗口前端显示"));
    ManuTop->setCheckable(true);
    Manuclosesceen = item(Munfile, "Manuclosesceen", QStringLiteral("关闭显示器(&C)"));
    MUNexit = item(Munfile, "MUNexit", QStringLiteral("退出(&X)"));

    FONTA = bar->addMenu(QStringLiteral("格式(&O)"));
    FONTA->setObjectName(QStringLiteral("FONTA"));
    ZFSIZE = item(FONTA, "ZFSIZE", QStringLiteral("字体增大"));
    Xfsize = item(FONTA, "Xfsize", QStringLiteral("字体减小"));
    Fcuti = item(FONTA, "Fcuti", QStringLiteral("粗体"));
    Fcuti->setCheckable(true);
    Fcolor = item(FONTA, "Fcolor", QStringLiteral("字体色..."));
    Bcolor = item(FONTA, "Bcolor", QStringLiteral("背景色..."));
    ManuFont = item(FONTA, "ManuFont", QStringLiteral("字体(&F)..."));

    Edit = bar->addMenu(QStringLiteral("编辑(&E)"));
    Edit->setObjectName(QStringLiteral("Edit"));
    Undo = item(Edit, "Undo", QStringLiteral("撤销(&U)"));
    Edit->addSeparator();
    x = item(Edit, "x", QStringLiteral("剪切(&X)"));
    Copy = item(Edit, "Copy", QStringLiteral("复制(&C)"));
    ZHT = item(Edit, "ZHT", QStringLiteral("粘贴(&V)"));
    Del = item(Edit, "Del", QStringLiteral("删除(&L)"));
    QIKONG = item(Edit, "QIKONG", QStringLiteral("清空"));

    ManuTools = bar->addMenu(QStringLiteral("工具(&T)"));
    ManuTools->setObjectName(QStringLiteral("ManuTools"));
    ManuCmdV = item(ManuTools, "ManuCmdV", QStringLiteral("翻页按钮"));
    ManuCmdV->setCheckable(true);
    ManuCB = item(ManuTools, "ManuCB", QStringLiteral("侧边栏"));
    ManuCB->setCheckable(true);
    btread = item(ManuTools, "btread", QStringLiteral("安全模式(&Q)"));
    ManuJF = ManuTools->addMenu(QStringLiteral("中文简繁转换"));
    ManuJF->setObjectName(QStringLiteral("ManuJF"));
    ManuJtoF = item(ManuJF, "ManuJtoF", QStringLiteral("中文简体转繁体"));
    ManuFtoJ = item(ManuJF, "ManuFtoJ", QStringLiteral("中文繁体转简体"));
    Manufindread = ManuTools->addMenu(QStringLiteral("找小说(&S)"));
    Manufindread->setObjectName(QStringLiteral("Manufindread"));
    const QStringList sites{QStringLiteral("百度网页搜索"),     QStringLiteral("谷歌网页搜索"),
                            QStringLiteral("百度小说搜索排行"), QStringLiteral("谷歌小说搜索排行"),
                            QStringLiteral("爱搜书网"),         QStringLiteral("起点中文网"),
                            QStringLiteral("爱电子书吧")};
    for (int i = 0; i < 7; ++i) {
        Manufindx[i] = Manufindread->addAction(sites[i]);
        Manufindx[i]->setObjectName(QStringLiteral("Manufindx%1").arg(i));
    }
    frm2 = item(ManuTools, "frm2", QStringLiteral("文本管理(&A)..."));
    Manuoption = item(ManuTools, "Manuoption", QStringLiteral("设置(&O)..."));

    MANULI = bar->addMenu(QStringLiteral("最近阅读(&L)"));
    MANULI->setObjectName(QStringLiteral("MANULI"));

    manuhelp = bar->addMenu(QStringLiteral("帮助(&H)"));
    manuhelp->setObjectName(QStringLiteral("manuhelp"));
    about = item(manuhelp, "about", QStringLiteral("内容(&F)"));
    ManuMYsite = item(manuhelp, "ManuMYsite", QStringLiteral("访问主页-留言(&M)"));

    ManuUpFile = bar->addAction(QStringLiteral("上一篇(&U)"));
    ManuUpFile->setObjectName(QStringLiteral("ManuUpFile"));
    ManuDownFile = bar->addAction(QStringLiteral("下一篇(&D)"));
    ManuDownFile->setObjectName(QStringLiteral("ManuDownFile"));

    // The two pop-up menus never show in the bar.
    ManuFile = new QMenu(this);
    ManuFile->setObjectName(QStringLiteral("ManuFile"));
    ManuDelFolder = item(ManuFile, "ManuDelFolder", QStringLiteral("删除文件夹"));
    ManuDelF = item(ManuFile, "ManuDelF", QStringLiteral("删除文件"));
    ManuFileoption = item(ManuFile, "ManuFileoption", QStringLiteral("文件管理"));
    Meminico = new QMenu(this);
    Meminico->setObjectName(QStringLiteral("Meminico"));
    OpenMe = item(Meminico, "OpenMe", QStringLiteral("打开"));
    closeMe = item(Meminico, "closeMe", QStringLiteral("退出"));

    // The menus' own pale background; the item under the pointer or the
    // keyboard is white on a dark blue that stands out from it.
    const QString menuStyle =
        QStringLiteral("QMenuBar { background: %1; }"
                       " QMenuBar::item:selected, QMenuBar::item:pressed"
                       " { background: %2; color: white; }"
                       " QMenu { background: %1; color: black; }"
                       " QMenu::item:selected { background: %2; color: white; }"
                       " QMenu::item:disabled { color: gray; }"
                       " QMenu::separator { height: 1px; background: #9ab; margin: 3px 4px; }")
            .arg(kMenuBack.name(), kMenuHighlight.name());
    bar->setStyleSheet(menuStyle);
    ManuFile->setStyleSheet(menuStyle);
    Meminico->setStyleSheet(menuStyle);

    connect(Open, &QAction::triggered, this, &Form1::OpenClick);
    connect(MUNexit, &QAction::triggered, this, &Form1::MUNexitClick);
    connect(ManuCB, &QAction::triggered, this, &Form1::CmdleftClick);
    connect(ManuCmdV, &QAction::triggered, this, &Form1::ManuCmdVClick);
    connect(OpenMe, &QAction::triggered, this, &Form1::OpenMeClick);
    connect(closeMe, &QAction::triggered, this, &Form1::closeMeClick);
}

void Form1::buildControls()
{
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    Option4 = new QRadioButton(QStringLiteral("文件浏览"), client);
    named(Option4, "Option4");
    Option5 = new QRadioButton(QStringLiteral("最近阅读"), client);
    named(Option5, "Option5");
    Drive1 = new DriveList(client);
    named(Drive1, "Drive1", QStringLiteral("驱动器"));
    Dir1 = new FolderList(client);
    named(Dir1, "Dir1", QStringLiteral("文件夹"));
    File1 = new FileList(client);
    named(File1, "File1", QStringLiteral("文件"));
    List1 = new QListWidget(client);
    named(List1, "List1", QStringLiteral("最近阅读"));
    List1->hide();

    Text1 = new ReadingView(client);
    named(Text1, "Text1", QStringLiteral("文本"));
    Text1->setAcceptFileDrops(true);
    text12 = new ReadingView(client);
    named(text12, "text12", QStringLiteral("文本"));
    text12->setAcceptFileDrops(true);

    Cmdleft = new AeroButton(QStringLiteral("<"), client);
    named(Cmdleft, "Cmdleft");
    Cmdleft->setFont(songti(9));
    Command1 = new AeroButton(QStringLiteral("下一页"), client);
    named(Command1, "Command1", QStringLiteral("下一页"));
    Command1->setFont(songti(14.25));
    Command2 = new AeroButton(QStringLiteral("上一页"), client);
    named(Command2, "Command2", QStringLiteral("上一页"));
    Command2->setFont(songti(14.25));
    Command1->setFocusPolicy(Qt::NoFocus);
    Command2->setFocusPolicy(Qt::NoFocus);

    LabLenStr = new QLabel(QStringLiteral("总字数："), client);
    named(LabLenStr, "LabLenStr");

    buildStealthPanel();

    Timer1 = new QTimer(this);
    Timer1->setInterval(60000);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    Timer3 = new QTimer(this);
    Timer3->setInterval(5000);
    Timer3->setSingleShot(true);
    Timer4 = new QTimer(this);
    Timer4->setInterval(60000);

    // Stacking: page buttons and the toggle lie above the views.
    Command1->raise();
    Command2->raise();
    Cmdleft->raise();
    Frame2->raise();

    connect(Text1, &ReadingView::Change, this, [this] {
        m.TextChanged = true;
        if (!Text1->Locked())
            loader->ShowCharCount(Text1);
    });
    connect(text12, &ReadingView::Change, this, [this] {
        m.TextChanged = true;
        if (!Text1->Locked())
            loader->ShowCharCount(text12);
    });
    connect(Text1, &ReadingView::FilesDropped, this, &Form1::dropFiles);
    connect(text12, &ReadingView::FilesDropped, this, &Form1::dropFiles);
    connect(Cmdleft, &QPushButton::clicked, this, &Form1::CmdleftClick);
    connect(File1, &FileList::Click, this, &Form1::File1Click);
    connect(Option4, &QRadioButton::clicked, this, [this] {
        Drive1->show();
        Dir1->show();
        File1->show();
        List1->hide();
    });
    connect(Option5, &QRadioButton::clicked, this, [this] {
        loader->FillRecentList();
        Drive1->hide();
        Dir1->hide();
        File1->hide();
        List1->show();
    });
    connect(Drive1, &DriveList::Change, this, [this] { Dir1->setPath(Drive1->Drive()); });
    connect(Dir1, &FolderList::Change, this, [this] {
        File1->setPath(Dir1->Path());
        m.DirPath = Dir1->Path();
    });
    // The folder list starts somewhere (the current folder) without a change;
    // a later setPath to that same folder raises none either.
    m.DirPath = Dir1->Path();
}

void Form1::buildStealthPanel()
{
    Frame2 = new QGroupBox(QStringLiteral("    安全模式"), client);
    named(Frame2, "Frame2", QStringLiteral("安全模式"));
    Frame2->setFont(songti(10.5));
    // The caption starts beside the "×" button that sits in the corner.
    Frame2->setStyleSheet(QStringLiteral(
        "QGroupBox#Frame2 { color: rgb(0,0,255); border: 1px solid #9ab; margin-top: 0px;"
        " padding-top: 0px; }"
        "QGroupBox#Frame2::title { subcontrol-origin: padding; subcontrol-position: top left;"
        " left: 22px; top: 5px; }"));
    auto place = [](QWidget *w, int l, int t, int wd = -1, int h = -1) {
        if (wd < 0) {
            w->adjustSize();
            w->move(twipsToPx(l), twipsToPx(t));
        } else {
            w->setGeometry(twipsToPx(l), twipsToPx(t), twipsToPx(wd), twipsToPx(h));
        }
    };
    command5 = new AeroButton(QStringLiteral("×"), Frame2);
    named(command5, "command5", QStringLiteral("×"));
    command5->setFont(songti(14.25, true));
    command5->setForeColor(QColor(192, 0, 0));
    command5->setToolTip(QStringLiteral("隐藏控制面板"));
    place(command5, 0, 0, 510, 375);
    Label2[0] = new QLabel(QStringLiteral("每次更换字数："), Frame2);
    named(Label2[0], "Label2_0");
    place(Label2[0], 240, 480);
    Text2 = new QLineEdit(Frame2);
    named(Text2, "Text2", QStringLiteral("每次更换字数："));
    Text2->setAlignment(Qt::AlignRight);
    Text2->setFont(songti(14.25, true));
    Text2->setStyleSheet(QStringLiteral("color: rgb(0,64,0);"));
    place(Text2, 1560, 360, 615, 375);
    Command3 = new AeroButton(QStringLiteral("开始"), Frame2);
    named(Command3, "Command3", QStringLiteral("开始"));
    Command3->setFont(songti(12));
    place(Command3, 2400, 360, 1215, 480);
    Label2[1] = new QLabel(QStringLiteral("文字变换时间："), Frame2);
    named(Label2[1], "Label2_1");
    place(Label2[1], 240, 1080);
    Text3 = new QLineEdit(Frame2);
    named(Text3, "Text3", QStringLiteral("文字变换时间："));
    Text3->setAlignment(Qt::AlignRight);
    Text3->setFont(songti(14.25, true));
    Text3->setStyleSheet(QStringLiteral("color: rgb(0,64,0);"));
    Text3->setReadOnly(true);
    place(Text3, 1560, 960, 645, 405);
    Command6 = new QToolButton(Frame2);
    Command6->setText(QStringLiteral("↓"));
    named(Command6, "Command6", QStringLiteral("↓"));
    place(Command6, 2280, 1020, 255, 315);
    Command7 = new QToolButton(Frame2);
    Command7->setText(QStringLiteral("↑"));
    named(Command7, "Command7", QStringLiteral("↑"));
    place(Command7, 2520, 1020, 255, 315);
    Command4 = new AeroButton(QStringLiteral("停止"), Frame2);
    named(Command4, "Command4", QStringLiteral("停止"));
    Command4->setFont(songti(10.5));
    place(Command4, 2880, 960, 735, 375);
    Frame3 = new QGroupBox(QStringLiteral("显示位置"), Frame2);
    named(Frame3, "Frame3", QStringLiteral("显示位置"));
    Frame3->setStyleSheet(QStringLiteral(
        "QGroupBox#Frame3 { color: rgb(0,0,255); border: 1px solid #9ab; margin-top: 7px; }"
        "QGroupBox#Frame3::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
    place(Frame3, 120, 1440, 3495, 1035);
    const QStringList targets{QStringLiteral("焦点窗口标题栏"), QStringLiteral("指定窗口标题栏"),
                              QStringLiteral("文字显示条")};
    const QStringList tips{QStringLiteral("把文字发送到焦点窗口标题栏上"),
                           QStringLiteral("把文字发送到指定窗口标题栏上"),
                           QStringLiteral("独立文字显示条，文字格式随主窗体变化")};
    const int lefts[3] = {120, 1800, 120};
    const int tops[3] = {240, 240, 600};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(targets[i], Frame3);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setToolTip(tips[i]);
        Option1[i]->setAutoExclusive(true);
        place(Option1[i], lefts[i], tops[i]);
    }
    Frame4 = new QWidget(Frame3);
    named(Frame4, "Frame4");
    Frame4->hide();
    Option2 = new QRadioButton(QStringLiteral("单行"), Frame4);
    named(Option2, "Option2");
    place(Option2, 0, 0, 735, 350);
    Option3 = new QRadioButton(QStringLiteral("双行"), Frame4);
    named(Option3, "Option3");
    place(Option3, 900, 0, 735, 350);
    // The line choice belongs to the text bar: it sits on that choice's row,
    // right of its caption, below the two title captions it would otherwise
    // cover.
    const QRect bar = Option1[2]->geometry();
    Frame4->setGeometry(qMax(twipsToPx(1440), bar.right() + 1 + twipsToPx(90)),
                        bar.center().y() - Option2->height() / 2, Option3->geometry().right() + 1,
                        Option2->height());
    Frame2->resize(twipsToPx(3735), twipsToPx(2655));
    Frame2->hide();
    connect(command5, &QPushButton::clicked, Frame2, &QWidget::hide);
    connect(btread, &QAction::triggered, this, [this] { Frame2->setVisible(Frame2->isHidden()); });
}

void Form1::applyColours()
{
    paintBack(this, kFormBack);
    paintBack(client, kFormBack);
    for (QWidget *w :
         std::initializer_list<QWidget *>{Option2, Option3, Option4, Option5, Frame2, Frame3,
                                          Frame4, Option1[0], Option1[1], Option1[2]})
        paintBack(w, kFormBack);
    Cmdleft->setBackColor(kFormBack);
    for (AeroButton *b : {Command1, Command2, Command3, Command4, command5})
        b->setBackColor(kButtonBack);
    for (QToolButton *b : {Command6, Command7})
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; }").arg(kButtonBack.name()));
    for (QWidget *w : std::initializer_list<QWidget *>{Drive1, Dir1, File1, List1})
        paintBack(w, kListBack);
    Text1->setBackColor(QColor(0xC0, 0xC0, 0xFF)); // 0x00FFC0C0
    Text1->setForeColor(QColor(0, 0, 0));
}

void Form1::applyDefaults()
{
    Text2->setText(QStringLiteral("30"));
    Text3->setText(QStringLiteral("6"));
    pointSideBarAt(SpecialFolderPath(5) + u'/');
    ManuCB->setChecked(true);
    Option1[0]->setChecked(true);
    Option2->setChecked(true);
    Save->setVisible(false);
    Edit->menuAction()->setVisible(false);
    Lishi->setContinueEnabled(false);
    m.TopShow = false;
    m.RestMinutes = 0;
    Command1->hide();
    Command2->hide();
    ManuCmdV->setChecked(!Command1->isHidden());
    Command1->setTag(QStringLiteral("False"));
    m.SmartNext = true;
    m.ArrowNext = true;
    Text1->setLocked(true);
    text12->setLocked(true);
    m.OpenBinary = true;
    Text1->setText(kHelpSentence);
    m.IconFlag = false;
}

void Form1::Load(const QString &commandLine)
{
    // Fresh state, the plain view in front, the file browser on the side bar.
    TimerTicks = 0;
    m.CurFile.clear();
    m.OpenPath.clear();
    text12->setFont(Text1->font());
    text12->hide();
    Option4->setChecked(true);
    Drive1->show();
    Dir1->show();
    File1->show();
    List1->hide();
    // Three fifths of the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize s = screen->size();
        resize(s.width() * 3 / 5, s.height() * 3 / 5);
    }
    // Lay the views out at their real size now: a document opened from the
    // command line is then not laid out a second time when the window shows.
    if (QLayout *l = layout())
        l->activate();
    layoutClient();
    applyColours();
    ManuCB->setChecked(true);
    m.AppTitle = kAppTitle;
    m.OpenBinary = true;
    m.IconFlag = false;
    // The settings, or the defaults on a first run.
    if (!FileExists(optionsFilePath())) {
        applyDefaults();
    } else if (LoadOptions) {
        LoadOptions();
        if (m.RestMinutes < 0)
            m.RestMinutes = 0;
        if (!FileExists(trimBlanks(m.IconFile)))
            m.IconFile.clear();
        else if (const QPixmap picture(m.IconFile); !picture.isNull())
            Image1 = QIcon(picture); // a file that is no picture leaves the built-in one
    } else {
        applyDefaults();
    }
    // The reminder countdown keeps its minutes as text.
    Timer4->setProperty("Tag", QString::number(m.RestMinutes));
    if (LoadHistory)
        LoadHistory();
    m.CurFile = commandLinePath(commandLine);
    if (!m.CurFile.isEmpty())
        loader->OpenDocument(m.CurFile);
    setWindowIcon(m.IconFlag ? Image1 : Image2ico);
    // The caption shows the program even when a document was opened above.
    setWindowTitle(m.AppTitle);
    m.TextChanged = false;
    registerTray();
    setWindowFlag(Qt::WindowStaysOnTopHint, m.TopShow);
    ManuTop->setChecked(m.TopShow);
    show();
    layoutClient();
    focusView();
}

void Form1::focusView()
{
    loader->visibleView()->setFocus(Qt::OtherFocusReason);
}

void Form1::openHandedOver(const QString &commandLine)
{
    if (m_shutdownDone)
        return;
    OpenMeClick();
    const QString path = commandLinePath(commandLine);
    if (path.isEmpty())
        return;
    m.CurSelStart = qint32(loader->visibleView()->SelStart());
    m.CurFile = path;
    loader->OpenDocument(m.CurFile);
}

void Form1::pointSideBarAt(const QString &path)
{
    Drive1->setDrive(path);
    Dir1->setPath(folderOf(path));
}

void Form1::OpenClick()
{
    m.CurSelStart = qint32(loader->visibleView()->SelStart());
    FileDialogRequest req;
    req.title = QStringLiteral("打开文件");
    req.filterName = QStringLiteral("文本文件(*.txt)");
    req.pattern = QStringLiteral("*.txt");
    req.initialFolder = folderOf(m.CurFile);
    const QString chosen = dialogs.openFile(this, req);
    if (chosen.isEmpty())
        return;
    m.CurFile = chosen;
    loader->OpenDocument(m.CurFile);
    focusView();
}

void Form1::File1Click()
{
    if (FileExists(m.CurFile) && SaveHistory)
        SaveHistory();
    const QList<int> rows = File1->selectedRows();
    if (rows.isEmpty())
        return;
    m.CurFile = File1->filePath(rows.first());
    loader->OpenDocument(m.CurFile);
}

void Form1::dropFiles(const QStringList &paths)
{
    for (const QString &p : paths)
        loader->OpenDocument(trimBlanks(p));
    focusView();
}

void Form1::MUNexitClick()
{
    close();
}

bool Form1::runShutdown()
{
    // Offer to save a changed text while editing is on.
    const bool blank = trimBlanks(Text1->Text()).isEmpty() && trimBlanks(text12->Text()).isEmpty();
    if (!blank && m.TextChanged && Save->isVisible() && !m_askNothing) {
        MessageRequest q;
        q.text = QStringLiteral("文件已修改。\r\n\r\n是否保存文件？");
        q.title = QStringLiteral("Quillmere");
        q.icon = MsgIcon::Warning;
        q.buttons = MsgButtons::YesNoCancel;
        q.systemModal = true;
        const MsgResult r = dialogs.message(this, q);
        if (r == MsgResult::Yes) {
            if (SaveCommand)
                SaveCommand();
            if (m.TextChanged) {
                MessageRequest w;
                w.text = QStringLiteral("文件未保存");
                w.title = QStringLiteral("警告");
                w.icon = MsgIcon::Warning;
                w.systemModal = true;
                dialogs.message(this, w);
                show();
                return false;
            }
        } else if (r == MsgResult::Cancel) {
            show();
            return false;
        }
    }
    // Before anything is recorded: the feed's place is the reading position.
    if (StopFeed)
        StopFeed();
    loader->recordCaret();
    if (SaveOptions)
        SaveOptions();
    if (SaveHistory)
        SaveHistory();
    Text1->setText(QString());
    text12->setText(QString());
    if (tray)
        tray->hide();
    Text1->setAcceptFileDrops(false);
    text12->setAcceptFileDrops(false);
    if (UnloadOthers)
        UnloadOthers();
    return true;
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (m_shutdownDone) {
        event->accept();
        return;
    }
    // A close while the shutdown waits for an answer is that same shutdown.
    if (m_inShutdown) {
        event->ignore();
        return;
    }
    m_inShutdown = true;
    const bool done = runShutdown();
    m_inShutdown = false;
    if (!done) {
        event->ignore();
        return;
    }
    m_shutdownDone = true;
    event->accept();
    emit closed();
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    if (FormKeyDown)
        FormKeyDown(event->key());
    QMainWindow::keyPressEvent(event);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!isMinimized())
        layoutClient();
}

} // namespace qm
