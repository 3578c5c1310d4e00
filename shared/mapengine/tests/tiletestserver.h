/*
 * Gives network tests a local HTTPS server whose certificates are made on the fly by the openssl
 * program. TestCertificates is built once per process; start() takes the server's certificate and
 * key from it, and trustCa() adds the CA to the default TLS configuration. Bytes from each
 * connection collect in a buffer per socket, are cut into requests, logged and passed to the
 * test's handler, whose TileAnswer decides what is written back or whether the request stays open.
 * The handler must be set before the first request arrives, because calling an empty std::function
 * throws. All of it runs on the event loop, which tests drive with waitUntil().
 */
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>

// Certificates made with openssl for this run: a test CA with a server
// certificate for 127.0.0.1, and a self-signed one that nobody trusts.
class TestCertificates
{
public:
    // The static is built on the first call, which runs openssl; later calls share the result, a
    // failure included, so check ok() before using the members.
    static const TestCertificates& instance()
    {
        static TestCertificates certificates;
        return certificates;
    }
    bool ok() const { return m_ok; }
    QSslCertificate ca, server, untrusted;
    QSslKey serverKey, untrustedKey;

    // Lets every TLS client of the process trust the test CA.
    void trustCa() const
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        // The check keeps repeated calls from adding the CA twice. Configurations copied from the
        // default before this call do not change.
        if (!config.caCertificates().contains(ca)) {
            config.addCaCertificate(ca);
            QSslConfiguration::setDefaultConfiguration(config);
        }
    }

private:
    // Three steps that each need the one before: write the extension file, let openssl make keys
    // and certificates, then load them. An early return leaves m_ok false and the certificates
    // null.
    TestCertificates()
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty() || !m_dir.isValid())
            return;
        const QDir d(m_dir.path());
        QFile ext(d.filePath(QStringLiteral("ext.cnf")));
        ext.open(QIODevice::WriteOnly);
        // Clients that connect by IP address look for it in the subject alternative names, so the
        // signed certificate needs this entry. The file is closed before openssl has to read it.
        ext.write("subjectAltName=IP:127.0.0.1\n");
        ext.close();
        // Runs openssl inside the temporary folder, so the relative file names below land there.
        // Success means it ended within 30 seconds with exit code 0; a program that cannot start
        // makes waitForFinished() return false.
        const auto run = [&](const QStringList& args) {
            QProcess p;
            p.setWorkingDirectory(d.path());
            p.start(openssl, args);
            return p.waitForFinished(30000) && p.exitCode() == 0;
        };
        const QStringList ec = {
            QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        // The chain stops at the first failure and its order matters: the third call signs
        // server.csr with ca.key, so both must exist by then. The untrusted certificate names the
        // same address as the good one, so a client has only its issuer to object to.
        m_ok =
            run(QStringList{"req", "-x509"} + ec +
                QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-days", "2", "-subj",
                            "/CN=Orvex Test CA"}) &&
            run(QStringList{"req"} + ec +
                QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj",
                            "/CN=127.0.0.1"}) &&
            run({"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                 "-CAcreateserial", "-out", "server.crt", "-days", "2", "-extfile", "ext.cnf"}) &&
            run(QStringList{"req", "-x509"} + ec +
                QStringList{"-keyout", "untrusted.key", "-out", "untrusted.crt", "-days", "2",
                            "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!m_ok)
            return;
        const auto read = [&](const char* name) {
            QFile f(d.filePath(QLatin1String(name)));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        };
        ca = QSslCertificate(read("ca.crt"));
        server = QSslCertificate(read("server.crt"));
        untrusted = QSslCertificate(read("untrusted.crt"));
        serverKey = QSslKey(read("server.key"), QSsl::Ec);
        untrustedKey = QSslKey(read("untrusted.key"), QSsl::Ec);
        // An exit code of 0 does not show that Qt can parse the files, so the loaded objects
        // decide as well.
        m_ok = !ca.isNull() && !server.isNull() && !serverKey.isNull() && !untrustedKey.isNull();
    }

    // Deleted with its files when the static object is destroyed; by then the keys and
    // certificates live in memory.
    QTemporaryDir m_dir;
    bool m_ok = false;
};

struct TileRequest
{
    QString path;                          // path and query
    QHash<QByteArray, QByteArray> headers; // names in lower case
};

// What the server does with one request.
struct TileAnswer
{
    // Reply writes at once, Slow after 150 ms. Hold keeps the request open until release(), Silent
    // keeps the connection without an answer, and Reset aborts it. Huge announces 100 MiB but
    // passes on only the first 1 MiB.
    enum Kind
    {
        Reply,
        Hold,
        Reset,
        Silent,
        Slow,
        Huge,
        NoLength // a body of 16 MiB without a length, ended by closing
    };
    using Headers = QList<std::pair<QByteArray, QByteArray>>;

    // Not explicit on purpose of use: a handler can return a bare TileAnswer::Hold, and
    // TileAnswer() is an empty reply with status 200.
    TileAnswer(Kind kind = Reply, int status = 200, Headers headers = {}, QByteArray body = {})
        : kind(kind), status(status), headers(std::move(headers)), body(std::move(body))
    {
    }

    Kind kind;
    int status;
    Headers headers;
    QByteArray body;
};

// An HTTPS/1.1 tile server on 127.0.0.1 that logs every request and answers
// through a handler. Held requests stay open until released.
class TileTestServer : public QObject
{
public:
    // Called as soon as a request is complete, and again from release() for a held one, so it can
    // see the same request twice.
    std::function<TileAnswer(const TileRequest&)> handler;
    QList<TileRequest> log;
    int maxOpen = 0; // most requests seen waiting for an answer at once

    // Returns false when the certificates could not be made or listening fails. With trusted false
    // the server shows the self-signed certificate, which the test CA did not sign.
    bool start(bool trusted = true)
    {
        const TestCertificates& c = TestCertificates::instance();
        if (!c.ok())
            return false;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(trusted ? c.server : c.untrusted);
        config.setPrivateKey(trusted ? c.serverKey : c.untrustedKey);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(config);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection())
                attach(s);
        });
        // No port is given, so the system picks a free one; baseUrl() is therefore meaningful only
        // after start() has succeeded.
        return m_server.listen(QHostAddress::LocalHost);
    }

    QUrl baseUrl() const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()));
    }
    int open() const { return int(m_open.size()); }

    // Answers every held request with the handler's answer for it.
    void release()
    {
        // The list is copied and emptied first, because an answer that closes a socket also edits
        // m_open through the disconnected signal. A handler that returns Hold again does not hold
        // here: the request has left the list and answer() writes it as a plain reply.
        const auto held = m_open;
        m_open.clear();
        for (const auto& [socket, request] : held) {
            if (socket)
                answer(socket, handler(request), request);
        }
    }

    // A negative length announces the real body size; any other value is announced as given, which
    // lets Huge promise 100 MiB with a body of 1 MiB.
    static QByteArray response(int status, const QByteArray& body,
                               const QList<std::pair<QByteArray, QByteArray>>& headers,
                               qint64 length = -1)
    {
        QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Length: " +
                       QByteArray::number(length < 0 ? body.size() : length) + "\r\n";
        for (const auto& [name, value] : headers)
            r += name + ": " + value + "\r\n";
        return r + "\r\n" + body;
    }

private:
    void attach(QTcpSocket* socket)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Requests still held for this socket are dropped, so open() counts live connections only.
        // The deletion is deferred because the signal comes from the socket itself.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_open.removeIf([socket](const auto& held) { return held.first == socket; });
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected raise no further signal for
        // themselves, so they are fetched now.
        readFrom(socket);
    }

    void readFrom(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        qsizetype end;
        // A request may come in pieces or several in one read: each complete head is handled, and
        // an unfinished one waits in the buffer for the next call. A request ends at its blank
        // line; bodies are not parsed.
        while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            buffer.remove(0, end + 4);
            TileRequest request;
            // The second word of the request line: "GET /3/1/2.png HTTP/1.1" gives "/3/1/2.png".
            // value() yields an empty text for a malformed line instead of failing.
            request.path = QString::fromLatin1(lines.value(0).split(' ').value(1));
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                           lines.at(i).mid(colon + 1).trimmed());
            }
            log.append(request);
            // Entered before the handler runs, so open() and maxOpen include the request being
            // decided. The handler must not call release(), since removeLast() below relies on
            // this entry still being the last.
            m_open.append({socket, request});
            maxOpen = std::max(maxOpen, open());
            const TileAnswer a = handler(request);
            if (a.kind != TileAnswer::Hold) {
                m_open.removeLast();
                if (a.kind == TileAnswer::Silent)
                    m_silent.append(socket);
                else
                    answer(socket, a, request);
            }
        }
    }

    void answer(QTcpSocket* socket, const TileAnswer& a, const TileRequest&)
    {
        switch (a.kind) {
        case TileAnswer::Reset:
            socket->abort();
            break;
        case TileAnswer::Slow: {
            // The client may be gone after 150 ms; the guard is then null and nothing is written.
            QPointer<QTcpSocket> guard(socket);
            const QByteArray bytes = response(a.status, a.body, a.headers);
            QTimer::singleShot(150, this, [guard, bytes] {
                if (guard)
                    guard->write(bytes);
            });
            break;
        }
        case TileAnswer::Huge:
            // Announces 100 MiB and starts sending it; the client must give up early.
            socket->write(response(a.status, QByteArray(1 << 20, 'x'), a.headers, 100LL << 20));
            break;
        case TileAnswer::NoLength:
            socket->write("HTTP/1.1 200 Status\r\nConnection: close\r\n\r\n" +
                          QByteArray(16 << 20, 'x'));
            // Bytes already queued are still sent before the connection closes, and the close is
            // what marks the end of the body.
            socket->disconnectFromHost();
            break;
        default:
            socket->write(response(a.status, a.body, a.headers));
            break;
        }
    }

    QSslServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<std::pair<QPointer<QTcpSocket>, TileRequest>> m_open;
    QList<QPointer<QTcpSocket>> m_silent;
};

// Runs the event loop until the condition holds or five seconds pass; network
// progress, not time-driven behaviour, is what this waits for.
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0.
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
