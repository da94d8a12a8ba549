// The program's own command line, run as a process: --help and --version
// answer and end without a window, and a start without any display ends with
// one line instead of an abort.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

struct ProgramRun {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

// The program with no display of any kind and only the given variables set.
ProgramRun runProgram(const QStringList &arguments, const QList<std::pair<QString, QString>> &vars)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    // A private home: nothing the program might write lands in the user's.
    static QTemporaryDir home;
    env.insert(QStringLiteral("HOME"), home.path());
    for (const auto &[name, value] : vars)
        env.insert(name, value);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QM_PROGRAM), arguments);
    ProgramRun r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.status = p.exitStatus();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

const QString kChinese = QStringLiteral("zh_CN.UTF-8");
const QString kEnglish = QStringLiteral("en_US.UTF-8");

TEST(CommandLine, HelpInTheLanguageOfMessages)
{
    struct Case {
        QList<std::pair<QString, QString>> vars;
        bool chinese;
    };
    const Case cases[] = {
        {{{QStringLiteral("LANG"), kChinese}}, true},
        {{{QStringLiteral("LANG"), QStringLiteral("C")}}, false},
        {{}, false},
        // LC_ALL outranks LC_MESSAGES, which outranks LANG.
        {{{QStringLiteral("LANG"), kChinese}, {QStringLiteral("LC_ALL"), kEnglish}}, false},
        {{{QStringLiteral("LANG"), kEnglish}, {QStringLiteral("LC_MESSAGES"), kChinese}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vars.isEmpty() ? QStringLiteral("no locale").toStdString()
                                      : c.vars.last().second.toStdString());
        const ProgramRun r = runProgram({QStringLiteral("--help")}, c.vars);
        EXPECT_EQ(r.status, QProcess::NormalExit);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        const QString usage =
            c.chinese ? QStringLiteral("用法：quillmere") : QStringLiteral("Usage: quillmere");
        EXPECT_TRUE(r.out.startsWith(usage)) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("--version")));
    }
}

TEST(CommandLine, VersionIsTheProjectVersion)
{
    const ProgramRun r = runProgram({QStringLiteral("--version")}, {});
    EXPECT_EQ(r.status, QProcess::NormalExit);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("quillmere " QM_EXPECTED_VERSION "\n"));
}

TEST(CommandLine, WithoutADisplayOneLineAndExitOne)
{
    // Anything but the two exact options is a path to open, so it needs a
    // window; the option words with more after them are no options.
    const QStringList commandLines[] = {
        {},
        {QStringLiteral("小说.txt")},
        {QStringLiteral("--help"), QStringLiteral("x.txt")},
        {QStringLiteral("--versions")},
        {QStringLiteral("-h")},
    };
    for (const QStringList &args : commandLines) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ProgramRun english = runProgram(args, {{QStringLiteral("LANG"), kEnglish}});
        EXPECT_EQ(english.status, QProcess::NormalExit);
        EXPECT_EQ(english.exitCode, 1);
        EXPECT_TRUE(english.out.isEmpty());
        EXPECT_EQ(english.err.count(u'\n'), 1) << english.err.toStdString();
        EXPECT_TRUE(english.err.startsWith(QStringLiteral("quillmere: no display")))
            << english.err.toStdString();
    }
    const ProgramRun chinese = runProgram({}, {{QStringLiteral("LANG"), kChinese}});
    EXPECT_EQ(chinese.exitCode, 1);
    EXPECT_TRUE(chinese.err.startsWith(QStringLiteral("quillmere: 没有图形显示")))
        << chinese.err.toStdString();

    // A display-less platform asked for by name is Qt's to run, and an X11
    // platform asked for without DISPLAY still gets the line.
    const ProgramRun xcb =
        runProgram({}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                        {QStringLiteral("LANG"), kEnglish}});
    EXPECT_EQ(xcb.exitCode, 1);
    EXPECT_TRUE(xcb.err.startsWith(QStringLiteral("quillmere: no display")));
}

} // namespace
