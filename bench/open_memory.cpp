// Peak memory of opening one document in a fresh process.
//   bench_open_memory --floor FILE    read and decode the file, nothing else
//   bench_open_memory --empty         a started main window, no document
//   bench_open_memory FILE [CARET [--resize]]
//                                     a started main window opening FILE with
//                                     the caret restored at CARET (then the
//                                     window made narrower once)
// Prints "VmHWM_kB=<peak> VmRSS_kB=<now> ms=<time of the work>".
#include "benchform.h"

#include "core/codepage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace qm;

namespace
{
void report(double ms)
{
    std::printf("VmHWM_kB=%lld VmRSS_kB=%lld ms=%.3f\n", qint64(bench::peakResidentKb()),
                qint64(bench::residentKb()), ms);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--floor") == 0) {
        QElapsedTimer t;
        t.start();
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        const QByteArray bytes = f.readAll();
        const QString text = codepage::decodeDocument(bytes);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (text.isEmpty())
            return 3;
        report(ms);
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s --floor FILE | --empty | FILE [CARET [--resize]]\n",
                     argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::StartedForm started;
    if (qstrcmp(argv[1], "--empty") == 0) {
        report(0);
        return 0;
    }
    const qint32 caret = argc >= 3 ? QByteArray(argv[2]).toInt() : 0;
    QElapsedTimer t;
    t.start();
    const bool ok = started.openAt(QString::fromLocal8Bit(argv[1]), caret);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (argc >= 4 && qstrcmp(argv[3], "--resize") == 0) {
        MainWindow &form = started.form();
        form.resize(form.width() - 80, form.height());
        bench::showPage(started.view());
    }
    report(ms);
    return ok ? 0 : 4;
}
