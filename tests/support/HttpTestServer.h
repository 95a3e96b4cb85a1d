#pragma once
// A small HTTP server on loopback for one test: answers GET requests from a
// table of paths, in the test's own thread (the client under test must let
// the event loop run while it waits, as a window's code does).

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class HttpTestServer : public QObject {
    Q_OBJECT
public:
    HttpTestServer();
    ~HttpTestServer() override;

    // The address to prefix paths with: "http://127.0.0.1:<port>/".
    QString BaseUrl() const;
    // Answers GET path (without the query) with status 200 and the body.
    void Serve(const QString& path, const QByteArray& body) { m_routes.insert(path, body); }
    void Remove(const QString& path) { m_routes.remove(path); }
    // Requested targets (path and query), in order.
    const QStringList& Requests() const { return m_requests; }
    int CountOf(const QString& path) const;

private:
    void OnConnection();

    QTcpServer m_server;
    QHash<QString, QByteArray> m_routes;
    QStringList m_requests;
};
