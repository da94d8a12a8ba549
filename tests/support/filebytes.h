#pragma once
// Files as bytes: writing test input, reading back what the program wrote,
// and a disk that fills up half way through a write.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace qm::test
{

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The whole file; empty when it cannot be read.
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `text` followed by blanks up to `width` bytes: a fixed-width field.
inline QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

// Runs `write` while files may grow to at most `limit` bytes: a full disk
// that holds for any user, root included. Nothing may print meanwhile.
// Returns what `write` returned; when the limit cannot be set the test
// fails and `write` does not run.
inline bool withFileSizeLimit(rlim_t limit, const std::function<bool()> &write)
{
    rlimit saved{};
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) {
        ADD_FAILURE() << "getrlimit(RLIMIT_FSIZE) failed";
        return false;
    }
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = limit;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
        std::signal(SIGXFSZ, oldHandler);
        ADD_FAILURE() << "setrlimit(RLIMIT_FSIZE) failed";
        return false;
    }
    const bool result = write();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}

} // namespace qm::test
