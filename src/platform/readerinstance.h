#pragma once
// One reader per program folder: the first start listens on a local socket
// named after the folder and the user; a later start hands its command line
// over and ends, so two readers never overwrite each other's Lishi.ly and
// Options.ini.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace qm
{

class ReaderInstance : public QObject
{
    Q_OBJECT
public:
    // Largest request taken: the header and the command line.
    static constexpr qsizetype kMaxRequest = 64 * 1024;

    explicit ReaderInstance(const QString &programFolder, QObject *parent = nullptr);
    ~ReaderInstance() override;

    // The socket's full path: in the user's runtime folder (else the temporary
    // folder), named from the user id and the canonical program folder.
    QString serverName() const { return m_name; }

    // Gives the command line to the reader already running for this folder.
    // True once that reader confirmed it; false when none answers.
    bool handOver(const QString &commandLine, int timeoutMs = 5000);

    enum class ListenResult { Listening, OtherReader, Failed };
    // Becomes the running reader, holding a lock beside the socket for the
    // whole run. A lock and a socket left by a reader that died are taken
    // over; OtherReader when a live reader holds the lock, Failed when
    // neither can be made (the program then runs on its own).
    ListenResult listen();
    // Stops listening and gives up the lock, so a later start becomes the
    // reader at once; for a program that ends without returning from main.
    void release();

    // The request as it goes over the socket, and back; nullopt for
    // anything that is not one whole, well-formed request.
    static QByteArray encodeRequest(const QString &commandLine);
    static std::optional<QString> decodeRequest(const QByteArray &bytes);

signals:
    // A later start's command line, once per well-formed request.
    void commandLineReceived(const QString &commandLine);

private:
    void accept();
    void readFrom(QLocalSocket *socket, QByteArray &buffer);

    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    int m_clients = 0;
};

// True when the other end of a connected local socket runs as this user.
bool peerIsThisUser(qintptr socketDescriptor);

} // namespace qm
