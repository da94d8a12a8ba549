#include "platform/readerinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace qm
{

namespace
{

constexpr char kMagic[4] = {'Q', 'M', 'R', '1'};
constexpr qsizetype kHeader = 8; // magic, then the text's length (big-endian 32 bits)
const QByteArray kAck = QByteArrayLiteral("OK");
// A client that has not sent its whole request by then is dropped.
constexpr int kClientTimeoutMs = 3000;
// More clients at once than a user starting the program could make are refused.
constexpr int kMaxClients = 8;

// The user's own runtime folder keeps other users from squatting on the
// name; the temporary folder only where there is none.
QString socketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QFileInfo info(runtime);
        if (info.isDir() && info.ownerId() == ::getuid() &&
            (info.permissions() &
             (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)) == 0)
            return info.absoluteFilePath();
    }
    return QDir::tempPath();
}

QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

} // namespace

bool peerIsThisUser(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return false;
#if defined(SO_PEERCRED)
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 ||
        len != sizeof cred)
        return false;
    return cred.uid == ::getuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(socketDescriptor), &uid, &gid) == 0 && uid == ::getuid();
#endif
}

ReaderInstance::ReaderInstance(const QString &programFolder, QObject *parent) : QObject(parent)
{
    const QString uid = QString::number(::getuid());
    const QByteArray key = (canonicalFolder(programFolder) + u'\n' + uid).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    m_name = socketFolder() +
             QStringLiteral("/quillmere-%1-%2").arg(uid, QString::fromLatin1(hash.left(32)));
}

ReaderInstance::~ReaderInstance()
{
    release();
}

void ReaderInstance::release()
{
    if (m_server) {
        m_server->close(); // removes the socket file
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

QByteArray ReaderInstance::encodeRequest(const QString &commandLine)
{
    const QByteArray text = commandLine.toUtf8();
    QByteArray bytes(kMagic, sizeof kMagic);
    char length[4];
    qToBigEndian(quint32(text.size()), length);
    bytes.append(length, 4);
    bytes += text;
    return bytes;
}

std::optional<QString> ReaderInstance::decodeRequest(const QByteArray &bytes)
{
    if (bytes.size() < kHeader || bytes.size() > kMaxRequest ||
        !bytes.startsWith(QByteArrayView(kMagic, sizeof kMagic)))
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData() + 4);
    if (qsizetype(length) != bytes.size() - kHeader)
        return std::nullopt;
    const QByteArrayView text = QByteArrayView(bytes).sliced(kHeader);
    if (text.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(text);
    if (utf8.hasError())
        return std::nullopt;
    return decoded;
}

bool ReaderInstance::handOver(const QString &commandLine, int timeoutMs)
{
    const QByteArray request = encodeRequest(commandLine);
    if (request.size() > kMaxRequest)
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Only a reader of our own user gets the command line.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    while (reply.size() < kAck.size() && socket.waitForReadyRead(timeoutMs))
        reply += socket.read(kAck.size() - reply.size());
    return reply == kAck;
}

ReaderInstance::ListenResult ReaderInstance::listen()
{
    // The lock decides which start is the reader; a lock whose process is
    // gone is taken over. Qt replaces the socket file when it listens, so
    // the socket alone cannot decide it.
    m_lock = std::make_unique<QLockFile>(m_name + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // held for the whole run, never stale by age
    if (!m_lock->tryLock(0)) {
        const bool held = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        return held ? ListenResult::OtherReader : ListenResult::Failed;
    }
    // A socket left by a reader that crashed goes.
    QLocalServer::removeServer(m_name);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_name)) {
        delete server;
        m_lock.reset();
        return ListenResult::Failed;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &ReaderInstance::accept);
    return ListenResult::Listening;
}

void ReaderInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_clients >= kMaxClients || !peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_clients;
        socket->setReadBufferSize(kMaxRequest + 1);
        auto *buffer = new QByteArray;
        auto *timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        timer->start(kClientTimeoutMs);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, buffer] {
            delete buffer;
            --m_clients;
        });
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, buffer] { readFrom(socket, *buffer); });
        readFrom(socket, *buffer);
    }
}

void ReaderInstance::readFrom(QLocalSocket *socket, QByteArray &buffer)
{
    if (socket->property("qmDone").toBool()) {
        socket->readAll(); // nothing after the one request counts
        return;
    }
    buffer += socket->read(kMaxRequest + 1 - buffer.size());
    const auto drop = [socket] {
        socket->setProperty("qmDone", true);
        socket->abort();
        socket->deleteLater();
    };
    if (buffer.size() > kMaxRequest)
        return drop();
    if (buffer.size() >= qsizetype(sizeof kMagic) &&
        !buffer.startsWith(QByteArrayView(kMagic, sizeof kMagic)))
        return drop();
    if (buffer.size() < kHeader)
        return;
    const qsizetype expected = kHeader + qFromBigEndian<quint32>(buffer.constData() + 4);
    if (expected > kMaxRequest)
        return drop();
    if (buffer.size() < expected)
        return;
    const std::optional<QString> commandLine = decodeRequest(buffer);
    if (!commandLine)
        return drop();
    socket->setProperty("qmDone", true);
    socket->write(kAck);
    socket->flush();
    socket->disconnectFromServer();
    // Handled from the event loop: whatever the handler shows (a message box)
    // does not run inside this socket's signal.
    QMetaObject::invokeMethod(
        this, [this, text = *commandLine] { emit commandLineReceived(text); },
        Qt::QueuedConnection);
}

} // namespace qm
