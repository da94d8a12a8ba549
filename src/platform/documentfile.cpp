#include "platform/documentfile.h"

#include "core/documentread.h"

#include <QFile>

#include <uchardet/uchardet.h>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace qm
{

namespace
{

ReadError kindError(mode_t mode)
{
    if (S_ISREG(mode))
        return ReadError::None;
    if (S_ISDIR(mode))
        return ReadError::Folder;
    if (S_ISFIFO(mode))
        return ReadError::Pipe;
    if (S_ISSOCK(mode))
        return ReadError::Socket;
    return ReadError::Device;
}

ReadError openError(int error, const QByteArray &name)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ReadError::Missing;
    case EACCES:
    case EPERM:
        return ReadError::NoPermission;
    case EISDIR:
        return ReadError::Folder;
    case ENXIO: // a socket, or a device without its driver
    case ENODEV: {
        struct stat st {
        };
        if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return kindError(st.st_mode);
        return ReadError::Io;
    }
    default:
        return ReadError::Io;
    }
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

ReadError readRegularFile(const QString &path, QByteArray &bytes)
{
    if (path.isEmpty())
        return ReadError::Missing;
    const QByteArray name = QFile::encodeName(path);
    // A device is refused before it is opened: opening some of them does
    // something (a tape rewinds, a terminal could become ours).
    struct stat st {
    };
    if (::stat(name.constData(), &st) != 0)
        return openError(errno, name);
    if (const ReadError kind = kindError(st.st_mode); kind != ReadError::None)
        return kind;
    // The path may name something else by the time it is opened: without
    // O_NONBLOCK a pipe put there would hold the open until a writer came.
    // What was opened is checked again on the descriptor itself.
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return openError(errno, name);
    const Descriptor file(fd);
    if (::fstat(fd, &st) != 0)
        return ReadError::Io;
    if (const ReadError kind = kindError(st.st_mode); kind != ReadError::None)
        return kind;

    const qint64 size = st.st_size;
    if (size < 0 || quint64(size) > quint64(std::numeric_limits<qsizetype>::max()))
        return ReadError::Io;
    QByteArray read(qsizetype(size), Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, read.data() + got, size_t(size - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ReadError::Io;
        }
        if (n == 0)
            break; // the file shrank since: what it holds now
        got += n;
    }
    read.truncate(qsizetype(got));
    bytes = std::move(read);
    return ReadError::None;
}

ReadError readDocumentFile(const QString &path, bool readWhole, Document &doc,
                           std::optional<codepage::Encoding> chosen, bool textOnly)
{
    QByteArray bytes;
    if (const ReadError error = readRegularFile(path, bytes); error != ReadError::None)
        return error;
    if (textOnly && fileExtension(path) != QLatin1String("rtf") && !looksLikeText(bytes))
        return ReadError::NotText;
    doc = documentFromBytes(path, bytes, readWhole, chosen);
    return ReadError::None;
}

QByteArray guessCharset(QByteArrayView bytes)
{
    const uchardet_t detector = uchardet_new();
    if (!detector)
        return {};
    QByteArray name;
    if (uchardet_handle_data(detector, bytes.data(), size_t(bytes.size())) == 0) {
        uchardet_data_end(detector);
        name = uchardet_get_charset(detector);
    }
    uchardet_delete(detector);
    return name;
}

} // namespace qm
