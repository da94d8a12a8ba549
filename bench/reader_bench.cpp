// Reading whole novels: opening, page-down at the end, caret jumps, peak
// memory and start-up, each reported against a floor measured in the same
// run on the same file (reading it and decoding it, nothing else); and the
// reading history's load at start-up against reading its file.
//
// Extra flags (before Google Benchmark's own):
//   --qm_sizes=1,10,50   novel sizes in MiB
//   --qm_no_process      skip the whole-process figures (memory, start-up)
//   --qm_no_startup      of those, measure the peak memory only
#include "benchform.h"
#include "novel.h"

#include "core/codepage.h"
#include "core/historyfile.h"
#include "gui/history/historycontroller.h"
#include "gui/history/historymenu.h"
#include "gui/mainwindow/documentloader.h"
#include "platform/paths.h"
#include "textview/readingview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace qm;

namespace
{

// One generated test file: the size asked for in MiB, its path in the temporary folder, its size
// on disk and the length of its decoded text. main fills these in, and every figure looks them up
// through novel().
struct Novel {
    int mib = 0;
    QString path;
    qint64 bytes = 0;
    qint32 length = 0; // characters of the decoded text
    // The caret offset used for opening, jumps and typing. It is integer halving, so a length of 7
    // gives 3.
    qint32 middle() const { return length / 2; }
};

// Holds one entry per size, in the order given by --qm_sizes. The summary's columns follow this
// order.
std::vector<Novel> g_novels;
// The one window that every in-process figure shares. main resets it before the whole-process
// figures run.
std::unique_ptr<bench::StartedForm> g_form;
// Lets ensureOpen skip a reopen. BM_Open sets it, and BM_Keystroke clears it because it edits the
// shown text.
QString g_openPath; // the document the form shows now
struct Result {
    double ms = 0;    // median time
    double ratio = 0; // median of each iteration's time over the floor measured just before it
};
// Keyed by figure name and novel size. printSummary looks rows up by the same names, and floorMs
// reads the "floor" entry.
std::map<std::pair<std::string, int>, Result> g_results;

// Takes the vector by value, so sorting leaves the caller's samples as they were. An empty vector
// gives 0, which ratioCell prints as "-".
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An odd count takes the middle element and an even count averages the two middle ones. For
    // example, {4,1,3,2} sorts to {1,2,3,4} and gives (2+3)/2 = 2.5.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const Novel &novel(int mib)
{
    for (const Novel &n : g_novels)
        if (n.mib == mib)
            return n;
    // Only reached for a size that is not in g_novels. Every registered figure takes its size from
    // g_novels.
    std::abort();
}

double floorMs(int mib)
{
    const auto it = g_results.find({"floor", mib});
    // Gives 0 until BM_Floor has stored a result for this size. The summary then prints "1x (0.0
    // ms)".
    return it == g_results.end() ? 0 : it->second.ms;
}

// The floor: the file's bytes read and decoded, nothing shown.
double readAndDecodeMs(const Novel &n, QString *text)
{
    // The clock starts before the file is opened, so the open is part of the floor.
    const auto t0 = std::chrono::steady_clock::now();
    QFile f(n.path);
    // If the file cannot be opened, *text is left unchanged and the time taken so far is still
    // returned.
    if (f.open(QIODevice::ReadOnly))
        *text = codepage::decodeDocument(f.readAll());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Runs setup and work once per iteration and times the work. Each iteration
// of a figure other than the floor first measures the floor afresh (not
// counted), so the ratio holds while the shared machine's speed drifts.
template <class Setup, class Work>
void measure(benchmark::State &state, const std::string &name, const Novel &n, Setup setup,
             Work work)
{
    // samples gets every timed run. ratios gets only runs with a nonzero floor, so the floor
    // figure itself ends with no ratios and no x_floor counter.
    std::vector<double> samples, ratios;
    QString scratch;
    for (auto _ : state) {
        state.PauseTiming(); // keeps the CPU column to the timed work too
        // The floor is measured while timing is paused, so it stays out of the figure's own time
        // and CPU column.
        const double floor = name == "floor" ? 0 : readAndDecodeMs(n, &scratch);
        // Drops the decoded copy, so it is not held in memory during setup and the timed work.
        scratch = QString();
        setup();
        state.ResumeTiming();
        // The figures are registered with UseManualTime, so this steady_clock measurement is the
        // one the library reports.
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        // SetIterationTime takes seconds, so, for example, 250 ms becomes 0.25.
        state.SetIterationTime(ms / 1000);
        samples.push_back(ms);
        if (floor > 0)
            ratios.push_back(ms / floor);
    }
    const Result r{median(samples), median(ratios)};
    // Overwrites any earlier result under the same name and size.
    g_results[{name, n.mib}] = r;
    state.counters["median_ms"] = r.ms;
    if (!ratios.empty())
        state.counters["x_floor"] = r.ratio;
}

void BM_Floor(benchmark::State &state, int mib)
{
    const Novel &n = novel(mib);
    QString text;
    // Setup empties the string, so each decode starts from nothing.
    measure(
        state, "floor", n, [&] { text = QString(); }, [&] { readAndDecodeMs(n, &text); });
    // Checks that decoding gave as many characters as the generator wrote, using the decode from
    // the last iteration.
    if (text.size() != n.length)
        state.SkipWithError("decoded length differs from the generated text");
}

void ensureOpen(const Novel &n)
{
    // Skips the clear and the open when the novel is already shown and unedited.
    if (g_openPath == n.path)
        return;
    g_form->clearDocument();
    // Opens at the middle, the same caret position that BM_Open restores from the history.
    g_form->openAt(n.path, n.middle());
    g_openPath = n.path;
}

// openDocument from an empty window until the text is shown with the caret
// back in the middle, where the history left it, and the page painted.
void BM_Open(benchmark::State &state, int mib)
{
    const Novel &n = novel(mib);
    measure(
        state, "open", n,
        [&] {
            // Setup, untimed: each timed open starts from an empty window, with the history primed
            // to the middle offset.
            g_form->clearDocument();
            g_form->primeHistory(n.path, n.middle());
        },
        [&] {
            g_form->loader()->openDocument(n.path);
            bench::showPage(g_form->view());
        });
    // Records the open document, so the later figures for this size skip their own open.
    g_openPath = n.path;
    // Checks both that the caret was restored and that the whole text was loaded.
    if (g_form->view()->caret() != n.middle() || g_form->view()->length() != n.length)
        state.SkipWithError("the caret was not restored in the middle of the text");
}

// Page Down with the caret at the very end of the text.
void BM_PageDownAtEnd(benchmark::State &state, int mib)
{
    const Novel &n = novel(mib);
    ensureOpen(n);
    ReadingView *view = g_form->view();
    measure(
        state, "pagedown_end", n,
        [&] {
            // Returns the caret to the end before each run, so every timed Page Down starts from
            // the same place.
            view->setCaret(view->length());
            bench::showPage(view);
        },
        [&] {
            // Posted, as the page buttons send it: handled by the event loop.
            QCoreApplication::postEvent(
                view, new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
            QCoreApplication::postEvent(
                view, new QKeyEvent(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier));
            // Painting is part of the timed work. Posted events are owned and deleted by Qt once
            // they are delivered.
            bench::showPage(view);
        });
    // Page Down at the end must leave the caret at the end.
    if (view->caret() != view->length())
        state.SkipWithError("Page Down at the end moved the caret away from the end");
}

// Caret jump from the middle to the end (what "go to the end" costs).
void BM_CaretToEnd(benchmark::State &state, int mib)
{
    const Novel &n = novel(mib);
    ensureOpen(n);
    ReadingView *view = g_form->view();
    measure(
        state, "caret_end", n,
        [&] {
            // Puts the caret back to the middle each time, so every timed jump covers middle to
            // end.
            view->setCaret(n.middle());
            bench::showPage(view);
        },
        [&] {
            view->setCaret(view->length());
            bench::showPage(view);
        });
    if (view->caret() != view->length())
        state.SkipWithError("the caret did not reach the end");
}

// The window made a little narrower or wider with the document shown: the
// view lays its text out again for the new width.
void BM_Resize(benchmark::State &state, int mib)
{
    const Novel &n = novel(mib);
    ensureOpen(n);
    MainWindow &form = g_form->form();
    const QSize size = form.size();
    // Toggled in setup, so the widths alternate. For a width of 1000 the runs give 920, 1000, 920,
    // and so on.
    bool narrow = false;
    measure(
        state, "resize", n, [&] { narrow = !narrow; },
        [&] {
            form.resize(size.width() - (narrow ? 80 : 0), size.height());
            bench::showPage(g_form->view());
        });
    // Restores the saved size and repaints, so later figures see the window as it was.
    form.resize(size);
    bench::showPage(g_form->view());
}

// A character typed in the middle of the text with editing on, painted: the
// text model takes the keystroke without copying the text.
void BM_Keystroke(benchmark::State &state, int mib)
{
    const Novel &n = novel(mib);
    ensureOpen(n);
    ReadingView *view = g_form->view();
    const bool locked = view->isLocked();
    // Unlocks the view so the keystroke below goes into the text.
    view->setLocked(false);
    qint64 typed = 0;
    measure(
        state, "keystroke", n,
        [&] {
            // Each run types at the middle. After any number of runs, the caret is therefore
            // middle + 1.
            view->setCaret(n.middle());
            bench::showPage(view);
        },
        [&] {
            // sendEvent delivers the event at once, unlike postEvent. The event can live on the
            // stack because sendEvent does not take it over.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("字"));
            QCoreApplication::sendEvent(view, &key);
            ++typed;
            bench::showPage(view);
        });
    view->setLocked(locked);
    // For example, after 5 runs the length must be n.length + 5 and the caret must be at
    // n.middle() + 1.
    if (view->length() != n.length + typed || view->caret() != n.middle() + 1)
        state.SkipWithError("the keystroke did not go into the text at the caret");
    // The text is no longer the file's: the next figure opens it afresh.
    g_openPath.clear();
}

// ---- reading history --------------------------------------------------------

// Start-up's loadHistory of a historyMenu.ly of `entries` entries: the menu and the
// items filled from the file. Its floor is reading and decoding that file.
std::map<int, Result> g_history;
// Timed separately from the load, with its own ratio to the same floor.
std::map<int, Result> g_historyMenu; // the menu's items made at its first opening

// Writes a history file with `entries` entries, each a path and the number i * 13. It then times
// the history controller's load against reading that file.
void BM_LoadHistory(benchmark::State &state, int entries)
{
    const QString file = programFolder() + QStringLiteral("Lishi.ly");
    QList<HistoryEntry> list;
    for (int i = 0; i < entries; ++i)
        list.append(
            {QStringLiteral("/home/reader/小说/第%1部.txt").arg(i), QString::number(i * 13)});
    // Without the file there is nothing to load, so the figure ends before any iteration.
    if (!writeHistoryFile(file, list)) {
        state.SkipWithError("Lishi.ly could not be written");
        return;
    }
    HistoryMenu &lishi = *g_form->historyMenu();
    std::vector<double> samples, ratios, menuSamples, menuRatios;
    for (auto _ : state) {
        state.PauseTiming();
        const auto f0 = std::chrono::steady_clock::now();
        const qsizetype read = readHistoryFile(file).size();
        const double floor =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0)
                .count();
        // Empties the menu before each load, so every load fills an empty menu.
        lishi.removeEntries();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        g_form->history()->load();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        state.SetIterationTime(ms / 1000);
        samples.push_back(ms);
        // A ratio counts only when the floor read back every written entry.
        if (floor > 0 && read == entries)
            ratios.push_back(ms / floor);
        // Not counted above: the menu's items, made when it first opens.
        state.PauseTiming();
        const auto b0 = std::chrono::steady_clock::now();
        // Asking for the action at index `entries` makes the menu's items. It is timed while
        // paused, so it stays out of the load figure.
        lishi.action(entries);
        const double built =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b0)
                .count();
        if (floor > 0)
            menuRatios.push_back(built / floor);
        menuSamples.push_back(built);
        state.ResumeTiming();
    }
    const Result r{median(samples), median(ratios)};
    g_history[entries] = r;
    g_historyMenu[entries] = {median(menuSamples), median(menuRatios)};
    state.counters["median_ms"] = r.ms;
    // Unlike measure, x_floor is set here even when no ratio was kept; it then shows 0.
    state.counters["x_floor"] = r.ratio;
    state.counters["menu_first_open_ms"] = median(menuSamples);
    // After the last iteration the menu must hold entries + 1 items, and the item at index
    // `entries` must carry the last written path.
    if (lishi.count() != entries + 1 || lishi.caption(entries) != list.last().path)
        state.SkipWithError("the menu does not hold the history");
    // Leaves no entries or file behind for the next history size.
    lishi.removeEntries();
    QFile::remove(file);
}

// Picks an iteration count by size: 1 MiB or less gives small, up to 10 gives medium, and above
// that gives large. So 50 MiB gives large.
int iterationsFor(int mib, int small, int medium, int large)
{
    return mib <= 1 ? small : mib <= 10 ? medium : large;
}

// ---- whole processes ------------------------------------------------------

struct ProcessRun {
    double ms = 0;
    QByteArray out;
    int exitCode = -1;
};

// Starts the program and waits for it. The elapsed time covers both start-up and exit, and only
// standard output is kept.
ProcessRun runProcess(const QString &program, const QStringList &args,
                      const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    // -1 waits with no timeout.
    p.waitForFinished(-1);
    ProcessRun r;
    r.ms = double(t.nsecsElapsed()) / 1e6;
    r.out = p.readAllStandardOutput();
    // A crashed child reports -1, so callers count it as a failure, like a nonzero exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Collapses whitespace, splits the output on spaces and returns the number after `key` in the
// first word that starts with it, or -1 if no word does. For example, "ms=12.5 VmHWM_kB=40960"
// with "VmHWM_kB=" gives 40960.
double field(const QByteArray &out, const char *key)
{
    for (const QByteArray &word : out.simplified().split(' '))
        if (word.startsWith(key))
            return word.mid(qstrlen(key)).toDouble();
    return -1;
}

struct Command {
    QString program;
    QStringList args;
    QProcessEnvironment env;
};

// A and B in turn (A B A B ...) after one warm-up each, so a drift of the
// machine's speed touches both alike; the ratio is the median of the pairs'.
struct Paired {
    double aMs = 0, bMs = 0, ratio = 0;
    std::vector<ProcessRun> bRuns;
};

// The warm-up runs are discarded. Each pair's ratio is a over b, and every nonzero or crashed exit
// adds to *failures.
Paired paired(int runs, const Command &a, const Command &b, int *failures)
{
    runProcess(a.program, a.args, a.env);
    runProcess(b.program, b.args, b.env);
    std::vector<double> as, bs, ratios;
    Paired p;
    for (int i = 0; i < runs; ++i) {
        const ProcessRun ra = runProcess(a.program, a.args, a.env);
        const ProcessRun rb = runProcess(b.program, b.args, b.env);
        *failures += (ra.exitCode != 0) + (rb.exitCode != 0);
        as.push_back(ra.ms);
        bs.push_back(rb.ms);
        ratios.push_back(ra.ms / rb.ms);
        // Keeps b's runs, so the caller can read the fields that b printed.
        p.bRuns.push_back(rb);
    }
    p.aMs = median(as);
    p.bMs = median(bs);
    p.ratio = median(ratios);
    return p;
}

struct ProcessFigures {
    Paired startup;           // the program started empty vs the floor process
    Paired startupDoc;        // the program started with the file vs the floor process
    double floorInnerMs = 0;  // read + decode timed inside the floor process
    qint64 floorPeakKb = 0;   // its VmHWM
    qint64 openPeakKb = 0;    // a started window that opened the file
    qint64 resizedPeakKb = 0; // the same, then the window resized once
    double openInnerMs = 0;   // that open, timed inside its fresh process
};

struct Figures {
    std::map<int, ProcessFigures> perSize;
    qint64 emptyPeakKb = 0;
    int failures = 0;
};

Figures measureProcesses(bool startup)
{
    Figures f;
    // This helper is run with --empty, with --floor and a path, or with a path, a caret and an
    // optional --resize. Its output supplies the VmHWM_kB= and ms= fields parsed below.
    const QString memory = QStringLiteral(QM_BENCH_OPEN_MEMORY);
    const QString program = QStringLiteral(QM_BENCH_PROGRAM);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Uses the offscreen platform unless the caller chose one. A platform already set is passed
    // through unchanged.
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcessEnvironment startEnv = env;
    // Only the two start-up commands get startEnv; the helper runs use env.
    startEnv.insert(QStringLiteral("QUILLMERE_EXIT_AFTER_SHOWN"), QStringLiteral("1"));

    // The baseline peak that the document's memory cost is measured against in the summary.
    const ProcessRun empty = runProcess(memory, {QStringLiteral("--empty")}, env);
    f.emptyPeakKb = qint64(field(empty.out, "VmHWM_kB="));
    f.failures += empty.exitCode != 0;

    for (const Novel &n : g_novels) {
        ProcessFigures &p = f.perSize[n.mib];
        const Command floor{memory, {QStringLiteral("--floor"), n.path}, env};
        if (startup) {
            // Five timed pairs each, after paired's own warm-ups. Starting empty and starting with
            // the file share the same floor command.
            p.startup = paired(5, {program, {}, startEnv}, floor, &f.failures);
            p.startupDoc = paired(5, {program, {n.path}, startEnv}, floor, &f.failures);
        } else {
            // The floor process alone, for its peak memory.
            p.startup.bRuns.push_back(runProcess(memory, floor.args, env));
        }
        // Collects the inner ms= values of every floor run: ten when start-up is measured,
        // otherwise one.
        std::vector<double> inner;
        for (const ProcessRun &r : p.startup.bRuns)
            inner.push_back(field(r.out, "ms="));
        for (const ProcessRun &r : p.startupDoc.bRuns)
            inner.push_back(field(r.out, "ms="));
        p.floorInnerMs = median(inner);
        p.floorPeakKb = qint64(field(p.startup.bRuns.front().out, "VmHWM_kB="));

        const QString caret = QString::number(n.middle());
        // Opens at the middle in a fresh process, like BM_Open. The second run also resizes once.
        const ProcessRun op = runProcess(memory, {n.path, caret}, env);
        const ProcessRun rs = runProcess(memory, {n.path, caret, QStringLiteral("--resize")}, env);
        f.failures += (op.exitCode != 0) + (rs.exitCode != 0);
        p.openPeakKb = qint64(field(op.out, "VmHWM_kB="));
        p.openInnerMs = field(op.out, "ms=");
        p.resizedPeakKb = qint64(field(rs.out, "VmHWM_kB="));
    }
    return f;
}

// ---- summary --------------------------------------------------------------

QString ratioCell(double ratio, double value, const char *unit)
{
    // A value or ratio that is zero or negative, including -1 from a missing field, prints as "-".
    if (value <= 0 || ratio <= 0)
        return QStringLiteral("-");
    // For example, ratio 2.345 with 12.3 ms gives "2.35x (12 ms)". Ratios of 10 and above get one
    // decimal, so 12.34 gives "12.3x".
    return QStringLiteral("%1x (%2 %3)")
        .arg(ratio < 10 ? QString::number(ratio, 'g', 3) : QString::number(ratio, 'f', 1))
        .arg(value, 0, 'f', value < 10 ? 2 : 0)
        .arg(QLatin1String(unit));
}

QString cell(double value, double floor, const char *unit)
{
    // Gives "-" when the floor is zero or negative, so that value / floor is never taken.
    return floor > 0 ? ratioCell(value / floor, value, unit) : QStringLiteral("-");
}

void printRow(const QString &label, const std::vector<QString> &cells)
{
    // Pads the label to 48 and each cell to 28. Longer text is not cut, so such a row runs wider.
    QString line = label.leftJustified(48);
    for (const QString &c : cells)
        line += c.leftJustified(28);
    std::printf("%s\n", line.toUtf8().constData());
}

void printSummary(const Figures *proc)
{
    std::printf("\nSummary: every figure is a ratio to the floor of the same file in this run\n"
                "(floor = QFile::readAll + codepage::decodeDocument), measured afresh before\n"
                "each timed iteration; medians of the iterations' ratios.\n\n");
    std::vector<QString> head, bytes, floor;
    for (const Novel &n : g_novels) {
        head.push_back(QStringLiteral("%1 MiB").arg(n.mib));
        bytes.push_back(QStringLiteral("%1 B, %2 chars").arg(n.bytes).arg(n.length));
        floor.push_back(QStringLiteral("1x (%1 ms)").arg(floorMs(n.mib), 0, 'f', 1));
    }
    printRow(QString(), head);
    printRow(QStringLiteral("file"), bytes);
    printRow(QStringLiteral("floor: read + decode"), floor);
    const std::pair<const char *, const char *> rows[] = {
        {"open", "OpenDocument, caret restored mid, painted"},
        {"pagedown_end", "Page Down with the caret at the end"},
        {"caret_end", "caret jump middle -> end, painted"},
        {"resize", "window width change, painted"},
        {"keystroke", "a keystroke in the middle, painted"},
    };
    // One row per in-process figure, with "-" for a size whose figure did not run.
    for (const auto &[key, label] : rows) {
        std::vector<QString> cells;
        for (const Novel &n : g_novels) {
            const auto it = g_results.find({key, n.mib});
            cells.push_back(it == g_results.end()
                                ? QStringLiteral("-")
                                : ratioCell(it->second.ratio, it->second.ms, "ms"));
        }
        printRow(QString::fromLatin1(label), cells);
    }
    // Empty when the history figures were filtered out of the run.
    if (!g_history.empty()) {
        std::printf("\nReading history at start-up (LoadHistory), as a ratio to reading and\n"
                    "decoding the same Lishi.ly.\n\n");
        for (const auto &[entries, r] : g_history) {
            printRow(QStringLiteral("LoadHistory, %1 entries").arg(entries),
                     {ratioCell(r.ratio, r.ms, "ms")});
            const Result &m = g_historyMenu[entries];
            printRow(QStringLiteral("  then the menu's first opening"),
                     {ratioCell(m.ratio, m.ms, "ms")});
        }
    }
    // proc is null under --qm_no_process, so only the in-process tables print.
    if (!proc)
        return;

    std::printf("\nWhole processes, each run in turn with a process that only reads and decodes\n"
                "the file (the floor process); the ratio is the median of the pairs' ratios.\n\n");
    std::vector<QString> pfloor, start, startDoc, openIn, memFloor, memEmpty, memOpen, memResized,
        memText;
    const auto pairCell = [](const Paired &p) { return ratioCell(p.ratio, p.aMs, "ms"); };
    for (const Novel &n : g_novels) {
        const ProcessFigures &p = proc->perSize.at(n.mib);
        // Without start-up runs, startupDoc has no runs, so this column shows "1x (0.0 ms)".
        pfloor.push_back(QStringLiteral("1x (%1 ms)").arg(p.startupDoc.bMs, 0, 'f', 1));
        start.push_back(pairCell(p.startup));
        startDoc.push_back(pairCell(p.startupDoc));
        openIn.push_back(cell(p.openInnerMs, p.floorInnerMs, "ms"));
        const double floorMb = double(p.floorPeakKb) / 1024;
        memFloor.push_back(QStringLiteral("1x (%1 MB)").arg(floorMb, 0, 'f', 1));
        memEmpty.push_back(cell(double(proc->emptyPeakKb) / 1024, floorMb, "MB"));
        memOpen.push_back(cell(double(p.openPeakKb) / 1024, floorMb, "MB"));
        memResized.push_back(cell(double(p.resizedPeakKb) / 1024, floorMb, "MB"));
        // What the document costs beyond the empty program, against the
        // text itself as UTF-16.
        const double textMb = double(n.length) * 2 / (1024 * 1024);
        // Example: a resized peak of 204800 kB minus an empty peak of 102400 kB gives 100 MB, set
        // against the text at 2 bytes per character.
        const double docMb = double(p.resizedPeakKb - proc->emptyPeakKb) / 1024;
        // Shows "-" when the resized run reported no peak or the text is empty.
        memText.push_back(textMb > 0 && p.resizedPeakKb > 0
                              ? QStringLiteral("%1x (%2 MB over %3 MB)")
                                    .arg(docMb / textMb, 0, 'f', 2)
                                    .arg(docMb, 0, 'f', 1)
                                    .arg(textMb, 0, 'f', 1)
                              : QStringLiteral("-"));
    }
    printRow(QStringLiteral("floor process: read + decode"), pfloor);
    printRow(QStringLiteral("start-up until the window is shown"), start);
    printRow(QStringLiteral("start-up with the file on the command line"), startDoc);
    printRow(QStringLiteral("first open in a fresh process (1)"), openIn);
    printRow(QStringLiteral("peak memory (VmHWM): floor process"), memFloor);
    printRow(QStringLiteral("peak memory: started window, no document"), memEmpty);
    printRow(QStringLiteral("peak memory: window that opened the file"), memOpen);
    printRow(QStringLiteral("peak memory: ... then resized once"), memResized);
    printRow(QStringLiteral("  that minus the empty window, over UTF-16 text"), memText);
    std::printf("\n(1) timed inside the process, against read + decode timed inside the floor\n"
                "    process: both pay the cold start (fonts, first allocations).\n");
    if (proc->failures)
        std::printf("\n%d child process(es) exited with an error.\n", proc->failures);
}

} // namespace

int main(int argc, char **argv)
{
    // Setting this in the environment also passes it to the child processes through
    // systemEnvironment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    std::vector<int> sizes{1, 10, 50};
    bool processes = true;
    bool startup = true;
    std::vector<char *> rest;
    // The project's own flags are taken out here. argv[0] and all other arguments go on to Google
    // Benchmark.
    for (int i = 0; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a.startsWith("--qm_sizes=")) {
            sizes.clear();
            // mid(11) skips "--qm_sizes=". Zero, negative or non-numeric entries are dropped, so a
            // list with none valid leaves no novels.
            for (const QByteArray &s : a.mid(11).split(','))
                if (s.toInt() > 0)
                    sizes.push_back(s.toInt());
        } else if (a == "--qm_no_startup") {
            startup = false;
        } else if (a == "--qm_no_process") {
            processes = false;
        } else {
            rest.push_back(argv[i]);
        }
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    // An argument Google Benchmark does not know ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;

    // QApplication still receives the full argv, including the project's flags.
    QApplication app(argc, argv);
    // The folder and the novels in it are removed when it goes out of scope at the end of main.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    for (int mib : sizes) {
        Novel n;
        n.mib = mib;
        n.path = folder.filePath(QStringLiteral("novel%1.txt").arg(mib));
        // mib << 20 turns MiB into bytes; for example, 10 gives 10485760. A null text means the
        // file was not written.
        const QString text = bench::writeNovel(n.path, qint64(mib) << 20);
        if (text.isNull())
            return 1;
        n.bytes = QFile(n.path).size();
        n.length = qint32(text.size());
        g_novels.push_back(n);
    }
    // Created only after the novels exist, since the figures open them in this window.
    g_form = std::make_unique<bench::StartedForm>();

    for (const Novel &n : g_novels) {
        const int mib = n.mib;
        // Registers names such as "Floor/10MiB". mib is captured by value, because the loop
        // variable goes out of scope before the benchmarks run.
        const auto reg = [&](const char *name, void (*fn)(benchmark::State &, int), int iters) {
            benchmark::RegisterBenchmark(
                QStringLiteral("%1/%2MiB").arg(QLatin1String(name)).arg(mib).toStdString().c_str(),
                [fn, mib](benchmark::State &s) { fn(s, mib); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iters);
        };
        // Floor is registered first for each size, so it runs before the other figures for that
        // size.
        reg("Floor", BM_Floor, iterationsFor(mib, 20, 10, 5));
        reg("openDocument", BM_Open, iterationsFor(mib, 10, 5, 3));
        reg("PageDownAtEnd", BM_PageDownAtEnd, iterationsFor(mib, 20, 10, 5));
        reg("CaretToEnd", BM_CaretToEnd, iterationsFor(mib, 20, 10, 5));
        reg("Resize", BM_Resize, iterationsFor(mib, 10, 6, 4));
        reg("Keystroke", BM_Keystroke, iterationsFor(mib, 20, 10, 5));
    }
    // Iterations: 10 for 2000 entries and 5 for 10000.
    for (int entries : {2000, 10000})
        benchmark::RegisterBenchmark(
            QStringLiteral("LoadHistory/%1").arg(entries).toStdString().c_str(),
            [entries](benchmark::State &s) { BM_LoadHistory(s, entries); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(entries > 5000 ? 5 : 10);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window is cleared and destroyed before the child processes run.
    g_form->clearDocument();
    g_form.reset();

    Figures figures;
    if (processes)
        figures = measureProcesses(startup);
    // Passes null under --qm_no_process; the history and in-process tables still print.
    printSummary(processes ? &figures : nullptr);
    std::fflush(stdout);
    return 0;
}
