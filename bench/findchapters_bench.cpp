// Find and the chapter headings on made-up novels of 1, 10 and 50 MiB (GBK):
// - the floor: decoding the novel's GBK bytes, measured in the same run;
// - finding a phrase that occurs once (in the middle) and phrases that occur
//   nowhere, with and without case, in milliseconds (the median of 9 runs);
// - scanning the whole text for headings, as a ratio to the floor;
// - the heading scanner's precision and recall on each novel (the generator
//   indents every body paragraph, so the lines it does not indent are its
//   headings) and on the hand-made files of bench/data, whose lines are
//   marked "H " (a heading) or "- " (not one).
//   build-bench/bench/bench_findchapters [--qm_sizes=1,10,50]
#include "novel.h"

#include "core/chapterheadings.h"
#include "core/codepage.h"
#include "core/textfind.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace qm;

namespace
{

template <class F> double medianMs(int runs, F &&f)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

struct Score {
    int truePositives = 0, falsePositives = 0, falseNegatives = 0;
    QStringList wrong;
    double precision() const
    {
        const int found = truePositives + falsePositives;
        return found ? 100.0 * truePositives / found : 100.0;
    }
    double recall() const
    {
        const int real = truePositives + falseNegatives;
        return real ? 100.0 * truePositives / real : 100.0;
    }
};

Score score(QStringView text, const std::set<qint64> &truth)
{
    Score s;
    std::set<qint64> found;
    for (const chapters::Heading &h : chapters::scanAll(text))
        found.insert(h.offset);
    auto lineAt = [&](qint64 o) {
        qint64 e = o;
        while (e < text.size() && text[e] != u'\r' && text[e] != u'\n')
            ++e;
        return text.sliced(o, e - o).toString();
    };
    for (qint64 o : found) {
        if (truth.count(o)) {
            ++s.truePositives;
        } else {
            ++s.falsePositives;
            s.wrong << QStringLiteral("  taken for a heading: ") + lineAt(o);
        }
    }
    for (qint64 o : truth) {
        if (!found.count(o)) {
            ++s.falseNegatives;
            s.wrong << QStringLiteral("  missed: ") + lineAt(o);
        }
    }
    return s;
}

void printScore(const char *name, const Score &s)
{
    std::printf(
        "%-28s precision %6.2f%%  recall %6.2f%%  (%d right, %d taken wrongly, %d missed)\n", name,
        s.precision(), s.recall(), s.truePositives, s.falsePositives, s.falseNegatives);
    for (const QString &w : s.wrong)
        std::printf("%s\n", w.toUtf8().constData());
}

void novels(const std::vector<int> &sizes)
{
    std::printf("%-8s %10s %14s %14s %14s %14s %14s %16s\n", "novel", "floor ms", "once ms",
                "nowhere ms", "once ci ms", "nowhere ci ms", "common ms", "headings x floor");
    std::vector<std::pair<int, Score>> scores;
    for (int mib : sizes) {
        QString text = bench::makeNovel(qint64(mib) << 20);
        // A phrase that occurs once, in the middle of a body line.
        const QString once = QStringLiteral("Quillmere独有");
        // after the indent of a body paragraph
        const qint64 middle = text.indexOf(QStringLiteral("\n　　"), text.size() / 2) + 3;
        text.insert(middle, once);
        const QByteArray bytes = codepage::encode(text);

        const double floor = medianMs(5, [&] {
            QString decoded = codepage::decode(bytes);
            benchmark::DoNotOptimize(decoded);
        });
        auto timeFind = [&](const QString &phrase, Qt::CaseSensitivity cs, std::size_t expected) {
            std::size_t n = 0;
            const double ms = medianMs(9, [&] { n = textfind::findAll(text, phrase, cs).size(); });
            if (n != expected)
                std::printf("!! %s found %zu times\n", phrase.toUtf8().constData(), n);
            return ms;
        };
        const QString nowhere = QStringLiteral("没有这个词组");
        const double onceMs = timeFind(once, Qt::CaseSensitive, 1);
        const double nowhereMs = timeFind(nowhere, Qt::CaseSensitive, 0);
        const double onceCi = timeFind(QStringLiteral("quillmere独有"), Qt::CaseInsensitive, 1);
        const double nowhereCi = timeFind(QStringLiteral("nowhere"), Qt::CaseInsensitive, 0);
        // Nowhere, but led by the commonest character: the worst case for
        // finding candidates by one character.
        const double common = timeFind(QStringLiteral("的一是不在"), Qt::CaseSensitive, 0);
        const double scan = medianMs(5, [&] {
            auto h = chapters::scanAll(text);
            benchmark::DoNotOptimize(h);
        });
        std::printf("%3d MiB %11.1f %14.1f %14.1f %14.1f %14.1f %14.1f %16.2f\n", mib, floor,
                    onceMs, nowhereMs, onceCi, nowhereCi, common, scan / floor);

        std::set<qint64> truth;
        for (qint64 o = 0; o < text.size();) {
            qint64 e = o;
            while (e < text.size() && text[e] != u'\r' && text[e] != u'\n')
                ++e;
            if (e > o && text[o] != u'　')
                truth.insert(o);
            o = e + (e + 1 < text.size() && text[e] == u'\r' && text[e + 1] == u'\n' ? 2 : 1);
        }
        scores.emplace_back(mib, score(text, truth));
    }
    std::printf("\nHeading scanner:\n");
    for (const auto &[mib, s] : scores)
        printScore(QStringLiteral("novel of %1 MiB").arg(mib).toUtf8().constData(), s);
}

void trickyFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::printf("cannot read %s\n", path.toUtf8().constData());
        return;
    }
    QString text;
    std::set<qint64> truth;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.startsWith(u"H "))
            truth.insert(text.size());
        if (line.startsWith(u"H ") || line.startsWith(u"- "))
            text += line.mid(2) + QStringLiteral("\r\n");
    }
    printScore(QFileInfo(path).fileName().toUtf8().constData(), score(text, truth));
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<int> sizes = {1, 10, 50};
    for (int i = 1; i < argc; ++i) {
        const std::string a(argv[i]);
        if (a.rfind("--qm_sizes=", 0) == 0) {
            sizes.clear();
            for (const QString &s : QString::fromStdString(a.substr(11)).split(u','))
                sizes.push_back(std::max(1, s.toInt()));
        }
    }
    novels(sizes);
    trickyFile(QStringLiteral(QM_BENCH_DATA "/tricky-wuxia.txt"));
    trickyFile(QStringLiteral(QM_BENCH_DATA "/tricky-web.txt"));
    return 0;
}
