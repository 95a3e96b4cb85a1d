#include "HttpTestServer.h"

#include <QTcpSocket>
#include <QUrl>

#include <memory>

HttpTestServer::HttpTestServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &HttpTestServer::OnConnection);
}

HttpTestServer::~HttpTestServer()
{
    // Connections still open (their deleteLater not yet run) go first,
    // while the tables their handlers use are still alive.
    m_server.close();
    qDeleteAll(m_server.findChildren<QTcpSocket*>());
}

QString HttpTestServer::BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

int HttpTestServer::CountOf(const QString& path) const
{
    int count = 0;
    for (const QString& request : m_requests)
        count += QUrl(request).path() == path ? 1 : 0;
    return count;
}

void HttpTestServer::OnConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The request read so far lives and dies with its connection.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            QByteArray& pending = *buffer;
            pending += socket->readAll();
            if (!pending.contains("\r\n\r\n"))
                return;
            const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
            const QString target = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString();
            m_requests += target;
            const QString path = QUrl(target).path();
            QByteArray response;
            if (requestLine.value(0) == "GET" && m_routes.contains(path)) {
                const QByteArray& body = m_routes[path];
                response = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                           + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            } else {
                response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            }
            socket->write(response);
            socket->disconnectFromHost();
        });
    }
}
