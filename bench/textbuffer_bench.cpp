// The text model of the reading view on a made-up novel (Chinese, CR LF
// lines, 50 MiB as GBK by default): loading with the paragraph index, one
// keystroke in the middle, a paragraph lookup, and the whole text asked for
// after an edit. Each figure is a ratio to the floor measured just before each
// timed iteration in the same run: constructing a QString of the same size
// (a copy of the text), nothing else.
//   build-bench/bench/bench_textbuffer [--qm_mib=50] [Google Benchmark flags]
#include "novel.h"

#include "core/textbuffer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qm;

namespace
{

QString g_text;
int g_mib = 50;

struct Result {
    double ms = 0;       // median time of one operation
    double ratio = 0;    // median of each iteration's time over the floor measured just before it
    double cpuRatio = 0; // the same with the thread's CPU time (steadier on a shared machine)
};
std::map<std::string, Result> g_results;

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Times {
    double ms = 0, cpuMs = 0;
};

template <class F> Times timeMs(F &&f)
{
    const double c0 = threadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), threadCpuMs() - c0};
}

// The floor: a QString of the text's size made from it.
Times floorMs()
{
    QString copy;
    const Times t = timeMs([&] { copy = QString(g_text.constData(), g_text.size()); });
    benchmark::DoNotOptimize(copy.constData());
    return t;
}

// Times `work` (which does `repeat` operations) once per iteration after an
// untimed `setup` and a fresh floor; reports the time of one operation.
template <class Setup, class Work>
void measure(benchmark::State &state, const std::string &name, int repeat, Setup setup, Work work)
{
    std::vector<double> samples, ratios, cpuRatios;
    for (auto _ : state) {
        state.PauseTiming();
        const Times floor = name == "floor" ? Times() : floorMs();
        setup();
        state.ResumeTiming();
        const Times t = timeMs(work);
        const double ms = t.ms / repeat;
        state.SetIterationTime(ms / 1000);
        samples.push_back(ms);
        if (floor.ms > 0)
            ratios.push_back(ms / floor.ms);
        if (floor.cpuMs > 0)
            cpuRatios.push_back(t.cpuMs / repeat / floor.cpuMs);
    }
    const Result r{median(samples), median(ratios), median(cpuRatios)};
    g_results[name] = r;
    state.counters["median_ms"] = r.ms;
    if (!ratios.empty()) {
        state.counters["x_floor"] = r.ratio;
        state.counters["x_floor_cpu"] = r.cpuRatio;
    }
}

void BM_Floor(benchmark::State &state)
{
    QString copy;
    measure(
        state, "floor", 1, [&] { copy = QString(); },
        [&] { copy = QString(g_text.constData(), g_text.size()); });
    if (copy != g_text)
        state.SkipWithError("the copy differs from the text");
}

void BM_Load(benchmark::State &state)
{
    std::unique_ptr<TextBuffer> buffer;
    measure(
        state, "load", 1, [&] { buffer.reset(); },
        [&] { buffer = std::make_unique<TextBuffer>(g_text); });
    if (buffer->toString().constData() != g_text.constData() || buffer->paragraphCount() < 1000)
        state.SkipWithError("the loaded text was copied or not indexed");
}

// One character typed in the middle (100 in a row per iteration); the caret
// moves on as typing does, so the pieces grow as they do for a typist.
void BM_Keystroke(benchmark::State &state)
{
    TextBuffer buffer(g_text);
    const qint64 middle = buffer.length() / 2;
    qint64 typed = 0;
    const QString key = QStringLiteral("字");
    measure(
        state, "keystroke", 100, [] {},
        [&] {
            for (int i = 0; i < 100; ++i)
                buffer.insert(middle + typed++, key);
        });
    if (buffer.length() != g_text.size() + typed || buffer.pieceCount() != 3)
        state.SkipWithError("the keystrokes did not land in one piece");
}

// paragraphAt and paragraphText of an offset in an edited text, as the view
// asks for the paragraphs on screen; 1,000 offsets spread over the text.
void BM_ParagraphLookup(benchmark::State &state)
{
    TextBuffer buffer(g_text);
    buffer.insert(buffer.length() / 2, QStringLiteral("字"));
    const qint64 step = buffer.length() / 1000;
    qint64 chars = 0;
    measure(
        state, "paragraph", 1000, [] {},
        [&] {
            for (qint64 offset = 0; offset < 1000 * step; offset += step)
                chars += buffer.paragraphText(buffer.paragraphAt(offset)).size();
        });
    if (chars == 0)
        state.SkipWithError("no paragraph text");
}

void BM_ToStringAfterEdit(benchmark::State &state)
{
    TextBuffer buffer(g_text);
    const qint64 middle = buffer.length() / 2;
    QString whole;
    measure(
        state, "tostring_edited", 1,
        [&] {
            whole = QString();
            buffer.insert(middle, QStringLiteral("字"));
        },
        [&] { whole = buffer.toString(); });
    if (whole.size() != buffer.length() || whole.at(middle) != u'字')
        state.SkipWithError("toString did not give the edited text");
}

// The second ask after the same edit: the text built by the first.
void BM_ToStringAgain(benchmark::State &state)
{
    TextBuffer buffer(g_text);
    buffer.insert(buffer.length() / 2, QStringLiteral("字"));
    QString whole = buffer.toString();
    measure(
        state, "tostring_again", 1000, [&] { whole = QString(); },
        [&] {
            for (int i = 0; i < 1000; ++i)
                whole = buffer.toString();
        });
    if (whole.size() != buffer.length())
        state.SkipWithError("toString did not give the text");
}

void printSummary()
{
    const Result &floor = g_results["floor"];
    std::printf("\nSummary: %d MiB novel as GBK, %lld characters, %lld paragraphs.\n"
                "Each figure is the median over iterations of (time / floor), the floor\n"
                "(constructing a QString of the same size from the text) measured afresh\n"
                "before each iteration; floor median %.2f ms.\n\n",
                g_mib, qint64(g_text.size()), TextBuffer(g_text).paragraphCount(), floor.ms);
    const std::pair<const char *, const char *> rows[] = {
        {"load", "load + paragraph index"},
        {"keystroke", "one keystroke in the middle"},
        {"paragraph", "paragraphAt + paragraphText (one)"},
        {"tostring_edited", "toString after an edit"},
        {"tostring_again", "toString again, no edit between"},
    };
    for (const auto &[key, label] : rows) {
        const auto it = g_results.find(key);
        if (it == g_results.end())
            continue;
        std::printf("%-36s %10.3g x floor  %10.3g x floor (CPU)   %.6f ms\n", label,
                    it->second.ratio, it->second.cpuRatio, it->second.ms);
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a(argv[i]);
        if (a.rfind("--qm_mib=", 0) == 0)
            g_mib = std::max(1, std::atoi(a.c_str() + 9));
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    QCoreApplication app(restCount, rest.data());
    g_text = bench::makeNovel(qint64(g_mib) * 1024 * 1024);

    benchmark::RegisterBenchmark("Floor/CopyOfText", BM_Floor)->UseManualTime()->Iterations(15);
    benchmark::RegisterBenchmark("TextBuffer/Load", BM_Load)->UseManualTime()->Iterations(15);
    benchmark::RegisterBenchmark("TextBuffer/Keystroke", BM_Keystroke)
        ->UseManualTime()
        ->Iterations(30);
    benchmark::RegisterBenchmark("TextBuffer/ParagraphLookup", BM_ParagraphLookup)
        ->UseManualTime()
        ->Iterations(30);
    benchmark::RegisterBenchmark("TextBuffer/ToStringAfterEdit", BM_ToStringAfterEdit)
        ->UseManualTime()
        ->Iterations(15);
    benchmark::RegisterBenchmark("TextBuffer/ToStringAgain", BM_ToStringAgain)
        ->UseManualTime()
        ->Iterations(30);

    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
