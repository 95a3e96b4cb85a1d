#include "PrintedPages.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr double kMillimetresPerPoint = 25.4 / 72.0;
constexpr int kToolTimeoutMs = 60000;

bool Run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool done = process.waitForStarted(kToolTimeoutMs) && process.waitForFinished(kToolTimeoutMs);
    *output = QString::fromLocal8Bit(process.readAll());
    return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

std::optional<QList<PrintedPage>> ReadPrintedPages(const QByteArray& postScript, QString* error)
{
    QTemporaryDir dir;
    const QString ps = dir.filePath(QStringLiteral("job.ps"));
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    const QString html = dir.filePath(QStringLiteral("job.html"));
    QFile f(ps);
    if (!f.open(QIODevice::WriteOnly) || f.write(postScript) != postScript.size())
        return std::nullopt;
    f.close();
    if (!Run(QStringLiteral("ps2pdf"), {ps, pdf}, error) ||
        !Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, html}, error))
        return std::nullopt;
    QFile in(html);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(in.readAll());
    const QRegularExpression pageTag(QStringLiteral("^width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PrintedPage> pages;
    // What stands before the first page is the document's head.
    for (const QString& chunk : text.split(QStringLiteral("<page ")).mid(1)) {
        const QRegularExpressionMatch pm = pageTag.match(chunk);
        if (!pm.hasMatch()) {
            *error = QStringLiteral("a page without its size: ") + chunk.left(80);
            return std::nullopt;
        }
        PrintedPage page;
        page.width = pm.captured(1).toDouble() * kMillimetresPerPoint;
        page.height = pm.captured(2).toDouble() * kMillimetresPerPoint;
        for (auto it = wordTag.globalMatch(chunk); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            page.words << PrintedWord{m.captured(5), m.captured(1).toDouble() * kMillimetresPerPoint,
                                      m.captured(2).toDouble() * kMillimetresPerPoint,
                                      m.captured(3).toDouble() * kMillimetresPerPoint,
                                      m.captured(4).toDouble() * kMillimetresPerPoint};
        }
        pages << page;
    }
    if (pages.isEmpty()) {
        *error = QStringLiteral("no page in: ") + text.left(200);
        return std::nullopt;
    }
    return pages;
}

QString DescribeWords(const QList<PrintedWord>& words)
{
    QStringList seen;
    for (const PrintedWord& w : words)
        seen << QStringLiteral("%1@%2,%3").arg(w.text).arg(w.xMin).arg(w.yMin);
    return seen.join(' ');
}

const PrintedWord* FindPrintedText(const QList<PrintedWord>& words, int length, double left, double top,
                                   double bottom)
{
    for (const PrintedWord& w : words) {
        if (w.text.size() == length && std::abs(w.xMin - left) < 5.0 && w.yMin < bottom && w.yMax > top)
            return &w;
    }
    return nullptr;
}
