// The text tools on a whole novel: splitting it into parts of 30,000
// characters (read, decode, cut, write every part) and converting it
// simplified -> traditional and back, each reported against a floor measured
// just before it on the same file: reading and decoding it, nothing else.
// The conversions are also set against `opencc -c s2t.json` / `t2s.json` on
// the same text (x_opencc: ours over theirs; below 1 is faster).
//
// Extra flag (before Google Benchmark's own):
//   --qm_mib=50   size of the novel in MiB
#include "novel.h"

#include "core/codepage.h"
#include "core/textsplit.h"
#include "platform/scriptconverter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

using namespace qm;

namespace
{

QString g_path;
QTemporaryDir *g_dir = nullptr;

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString readAndDecode()
{
    QFile f(g_path);
    return f.open(QIODevice::ReadOnly) ? codepage::decodeDocument(f.readAll()) : QString();
}

// Times `work` per iteration, after timing the floor afresh (not counted).
template <class Work> void measure(benchmark::State &state, Work work)
{
    std::vector<double> samples, ratios;
    for (auto _ : state) {
        state.PauseTiming();
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(readAndDecode());
        const double floor = msSince(t0);
        state.ResumeTiming();
        t0 = std::chrono::steady_clock::now();
        work(state);
        const double ms = msSince(t0);
        state.SetIterationTime(ms / 1000);
        samples.push_back(ms);
        ratios.push_back(ms / floor);
    }
    state.counters["median_ms"] = median(samples);
    state.counters["x_floor"] = median(ratios);
}

void BM_Split(benchmark::State &state)
{
    const QString parts = QDir(g_dir->path()).filePath(QStringLiteral("parts"));
    measure(state, [&](benchmark::State &s) {
        const auto source = readSplitSource(g_path, true);
        if (!source) {
            s.SkipWithError("cannot read the novel");
            return;
        }
        const PartSize size = choosePartSize(30000, source->text.size());
        const QString folder = makePartFolder(g_dir->path(), QStringLiteral("parts"));
        PartCutter cutter(source->text, size.size);
        while (!cutter.atEnd()) {
            const QString body = cutter.nextBody();
            writePart(folder, cutter.partsDone(), body, source->encoding);
        }
        s.counters["parts"] = double(cutter.partCount());
    });
    QDir(parts).removeRecursively();
}

void convertWhole(benchmark::State &state, Script target, const QString &text)
{
    const ScriptConverter tables(target);
    if (!tables.isReady()) {
        state.SkipWithError("OpenCC tables missing");
        return;
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype from = 0; from < text.size();) {
        // The steps the text tools take: a piece per core each.
        const qsizetype to = ScriptConverter::nextPiece(text, from, (1 << 15) * tables.workers());
        out += tables.convert(QStringView(text).mid(from, to - from)).value_or(QString());
        from = to;
    }
    benchmark::DoNotOptimize(out);
}

// OpenCC's own command-line tool on the same text (as UTF-8, which it
// reads), with the same configuration: the milliseconds, or -1 when it is
// not installed or fails.
double openccMs(const QString &config, const QString &text)
{
    const QString in = g_dir->filePath(QStringLiteral("opencc-in.txt"));
    const QString out = g_dir->filePath(QStringLiteral("opencc-out.txt"));
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
        return -1;
    f.close();
    QProcess p;
    const auto t0 = std::chrono::steady_clock::now();
    p.start(QStringLiteral("opencc"),
            {QStringLiteral("-c"), config, QStringLiteral("-i"), in, QStringLiteral("-o"), out});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    const double ms = msSince(t0);
    QFile::remove(in);
    QFile::remove(out);
    return ms;
}

// Also reports x_opencc: our median time over opencc's own on the text.
void convertBench(benchmark::State &state, Script target, const QString &config)
{
    const QString text = readAndDecode();
    std::vector<double> ours;
    measure(state, [&](benchmark::State &s) {
        const auto t0 = std::chrono::steady_clock::now();
        convertWhole(s, target, text);
        ours.push_back(msSince(t0));
    });
    const double theirs = openccMs(config, text);
    state.counters["opencc_ms"] = theirs;
    state.counters["x_opencc"] = theirs > 0 ? median(ours) / theirs : -1;
}

void BM_ToTraditional(benchmark::State &state)
{
    convertBench(state, Script::Traditional, QStringLiteral("s2t.json"));
}

void BM_ToSimplified(benchmark::State &state)
{
    convertBench(state, Script::Simplified, QStringLiteral("t2s.json"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int mib = 50;
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--qm_mib=", 9) == 0)
            mib = std::max(1, std::atoi(argv[i] + 9));
        else
            rest.push_back(argv[i]);
    }
    QTemporaryDir dir;
    g_dir = &dir;
    g_path = dir.filePath(QStringLiteral("novel.txt"));
    if (bench::writeNovel(g_path, qint64(mib) << 20).isNull())
        return 1;
    benchmark::RegisterBenchmark("Split30000", BM_Split)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("ToTraditional", BM_ToTraditional)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("ToSimplified", BM_ToSimplified)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
