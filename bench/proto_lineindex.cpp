// Prototype, not the program: what opening a novel costs when the view keeps
// the text as one QString with an index of line starts and lays out only the
// paragraphs on screen (QTextLayout), instead of building a QTextDocument
// block by block. Compared with the same floor as the benchmarks.
//   bench_proto_lineindex [MiB ...]      (default 1 10 50)
#include "novel.h"

#include "core/codepage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qm;

namespace
{

struct LineIndexDoc {
    QString text;
    std::vector<qint32> starts; // offset of each line's first character

    void build(QString t)
    {
        text = std::move(t);
        starts.clear();
        starts.push_back(0);
        const QChar *p = text.constData();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = p[i].unicode();
            if (c == u'\r') {
                if (i + 1 < n && p[i + 1] == u'\n')
                    ++i;
                starts.push_back(qint32(i + 1));
            } else if (c == u'\n') {
                starts.push_back(qint32(i + 1));
            }
        }
    }
    int lineOf(qint64 offset) const
    {
        return int(std::upper_bound(starts.begin(), starts.end(), qint32(offset)) -
                   starts.begin()) -
               1;
    }
    QString lineText(int line) const
    {
        const qint32 a = starts[size_t(line)];
        qint32 b = line + 1 < int(starts.size()) ? starts[size_t(line) + 1] : qint32(text.size());
        while (b > a && (text[b - 1] == u'\n' || text[b - 1] == u'\r'))
            --b;
        return text.mid(a, b - a);
    }
};

// Lays out and paints one page that ends with the caret's line, as a view
// scrolled to the caret shows it.
void paintPage(const LineIndexDoc &doc, qint64 caret, QImage &page, const QFont &font)
{
    page.fill(Qt::white);
    QPainter painter(&page);
    const int width = page.width();
    const int height = page.height();
    int line = doc.lineOf(caret);
    // Walk back from the caret's line until a page is filled, then draw.
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    qreal total = 0;
    for (; line >= 0 && total < height; --line) {
        auto layout = std::make_unique<QTextLayout>(doc.lineText(line), font);
        layout->beginLayout();
        qreal y = 0;
        for (QTextLine tl = layout->createLine(); tl.isValid(); tl = layout->createLine()) {
            tl.setLineWidth(width);
            tl.setPosition(QPointF(0, y));
            y += tl.height();
        }
        layout->endLayout();
        total += y;
        layouts.push_back(std::move(layout));
    }
    qreal y = height - total;
    for (auto it = layouts.rbegin(); it != layouts.rend(); ++it) {
        (*it)->draw(&painter, QPointF(0, y));
        y += (*it)->boundingRect().height();
    }
}

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (atoi(argv[i]) > 0)
            sizes.push_back(atoi(argv[i]));
    if (sizes.empty())
        sizes = {1, 10, 50};
    QTemporaryDir folder;
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("serif")});
    font.setPointSizeF(18);
    QImage page(1000, 600, QImage::Format_ARGB32_Premultiplied);

    std::printf("%-8s %12s %14s %12s %16s\n", "size", "floor ms", "proto open ms", "x floor",
                "page at end ms");
    for (int mib : sizes) {
        const QString path = folder.filePath(QStringLiteral("n%1.txt").arg(mib));
        bench::writeNovel(path, qint64(mib) << 20);
        std::vector<double> floor, open, end;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            QString text;
            {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                text = codepage::decodeDocument(f.readAll());
            }
            floor.push_back(t.nsecsElapsed() / 1e6);

            LineIndexDoc doc;
            t.restart();
            {
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                doc.build(codepage::decodeDocument(f.readAll()));
            }
            paintPage(doc, doc.text.size() / 2, page, font);
            open.push_back(t.nsecsElapsed() / 1e6);

            t.restart();
            paintPage(doc, doc.text.size(), page, font);
            end.push_back(t.nsecsElapsed() / 1e6);
        }
        const double fl = medianMs(floor), op = medianMs(open);
        std::printf("%3d MiB  %12.1f %14.1f %12.2f %16.2f\n", mib, fl, op, op / fl, medianMs(end));
    }
    return 0;
}
