#pragma once
// A file system of a few KiB of its own (a tmpfs on a temporary folder), for
// a disk that is really full or really read-only: a file-size limit cannot
// play those, and root writes through permission bits. Mounting needs the
// right to mount; where that is refused, mounted() is false and whyNot()
// says why, so the test can skip.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace qm::test
{

class SmallFileSystem
{
public:
    explicit SmallFileSystem(int kib = 64) : m_options("size=" + QByteArray::number(kib) + "k")
    {
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        m_dir.setAutoRemove(false); // removed once unmounted
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                    m_options.constData()) != 0) {
            m_why = QStringLiteral("mounting a tmpfs is not permitted here: ") +
                    QString::fromLocal8Bit(std::strerror(errno));
            QDir().rmdir(m_dir.path());
            return;
        }
        m_mounted = true;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
        if (m_mounted || m_dir.isValid())
            QDir().rmdir(m_dir.path());
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    QString whyNot() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes every free block with one file; true when a write then failed
    // for want of space.
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        bool full = false;
        for (int i = 0; i < 1 << 16 && !full; ++i)
            full = ::write(fd, block.constData(), size_t(block.size())) < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }

    bool makeReadOnly()
    {
        return ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY, m_options.constData()) == 0;
    }

private:
    QByteArray m_options;
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};

} // namespace qm::test
