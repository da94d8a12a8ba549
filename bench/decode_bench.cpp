// Decoding a 50 MB novel as BIG5 against the same novel as GBK (the floor),
// both through codepage::decodeAs, in one run.
#include "core/codepage.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

using namespace qm::codepage;

namespace
{

constexpr qsizetype kSize = 50 * 1024 * 1024;

QByteArray novel(Encoding encoding)
{
    // Same characters in both (all in BIG5 and GBK), about 50 MB each.
    const QString paragraph = QStringLiteral(
        "　　他第一次回到家，看見門前的老樹還在。母親站在院子裡，笑著說：「你終於回來了。」\r\n");
    const QByteArray one = encodeDocument(paragraph, encoding);
    return one.repeated(kSize / one.size());
}

void decodeGbk(benchmark::State &state)
{
    const QByteArray bytes = novel(Encoding::Ansi);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeAs(bytes, Encoding::Ansi));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void decodeBig5(benchmark::State &state)
{
    const QByteArray bytes = novel(Encoding::Big5);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeAs(bytes, Encoding::Big5));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(decodeGbk)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(decodeBig5)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
