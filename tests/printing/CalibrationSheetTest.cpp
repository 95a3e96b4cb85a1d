// The calibration wizard's test sheet printed through the private print
// scheduler on PostScript queues at a dot-matrix printer's 360 x 180 dpi and a
// laser printer's 600 x 600 dpi, read back by outside tools (Ghostscript's
// ps2pdf, poppler's pdftoppm and pdftotext): each line and mark lands where the
// rule puts it, every coordinate truncated to the dots of its own axis.
#include "printing/CalibrationSheet.h"

#include "CupsServer.h"
#include "Interceptors.h"
#include "PrintedPages.h"
#include "TempProgram.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kToleranceMm = 0.2;
constexpr int kRasterDpi = 600;
constexpr double kMmPerRasterPixel = 25.4 / kRasterDpi;
constexpr int kToolTimeoutMs = 60000;
// Gaps a scan along a line steps over (antialiasing of a thin line).
constexpr int kGapPixels = 2;
constexpr int kInk = 128;

bool Run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool done = process.waitForStarted(kToolTimeoutMs) && process.waitForFinished(kToolTimeoutMs);
    *output = QString::fromLocal8Bit(process.readAll());
    return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The job's first page as a grey picture at kRasterDpi.
QImage Rasterise(const QByteArray& postScript, QString* error)
{
    QTemporaryDir dir;
    const QString ps = dir.filePath(QStringLiteral("job.ps"));
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    const QString picture = dir.filePath(QStringLiteral("page"));
    QFile f(ps);
    if (!f.open(QIODevice::WriteOnly) || f.write(postScript) != postScript.size())
        return {};
    f.close();
    if (!Run(QStringLiteral("ps2pdf"), {ps, pdf}, error) ||
        !Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kRasterDpi), QStringLiteral("-gray"),
                                          QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                          pdf, picture},
             error))
        return {};
    // A whole A4 page at this resolution is beyond Qt's default limit.
    QImageReader::setAllocationLimit(0);
    return QImage(picture + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// A point of the sheet in millimetres on the printed page.
struct Mm {
    double x;
    double y;
};

// Where the rule puts a sheet coordinate (0.1 mm) on an axis of dpi dots per
// inch: the whole dots, in millimetres.
double Landed(int tenths, int dpi)
{
    return CalibrationSheet::Dot(tenths, dpi) * 25.4 / dpi;
}

class Page {
public:
    Page(QImage image, bool sideways) : m_image(std::move(image)), m_sideways(sideways) {}

    // Sheet millimetres to page pixels: a sideways sheet is turned on the
    // paper, its point (x, y) lands at (y, paper length - x).
    QPointF Pixel(Mm p) const
    {
        const Mm onPage = m_sideways ? Mm{p.y, m_image.height() * kMmPerRasterPixel - p.x} : p;
        return {onPage.x / kMmPerRasterPixel, onPage.y / kMmPerRasterPixel};
    }
    Mm Sheet(QPointF pixel) const
    {
        const Mm onPage{pixel.x() * kMmPerRasterPixel, pixel.y() * kMmPerRasterPixel};
        return m_sideways ? Mm{m_image.height() * kMmPerRasterPixel - onPage.y, onPage.x} : onPage;
    }
    bool Ink(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height() && qGray(m_image.pixel(x, y)) < kInk;
    }
    bool InkNear(Mm p, double radiusMm) const
    {
        const QPointF c = Pixel(p);
        const int r = int(std::ceil(radiusMm / kMmPerRasterPixel));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r && Ink(int(c.x()) + dx, int(c.y()) + dy))
                    return true;
        return false;
    }
    // From a point of a sheet line, the centre across it (the other sheet
    // axis) of the ink within 1 mm; nullopt when there is none.
    std::optional<double> CentreAcross(Mm at, bool vertical) const
    {
        double sum = 0;
        int count = 0;
        for (double d = -1.0; d <= 1.0; d += kMmPerRasterPixel / 2) {
            const Mm p = vertical ? Mm{at.x + d, at.y} : Mm{at.x, at.y + d};
            const QPointF px = Pixel(p);
            if (Ink(int(px.x()), int(px.y()))) {
                sum += vertical ? p.x : p.y;
                ++count;
            }
        }
        if (count == 0)
            return std::nullopt;
        return sum / count;
    }
    // From a point on a line, how far the ink goes along it (sheet mm) in
    // one direction, stepping over small gaps; stops at the page's edge.
    double EndAlong(Mm from, bool vertical, int direction) const
    {
        const double step = kMmPerRasterPixel / 2;
        double last = vertical ? from.y : from.x;
        int gap = 0;
        for (double t = last;; t += direction * step) {
            const Mm p = vertical ? Mm{from.x, t} : Mm{t, from.y};
            const QPointF px = Pixel(p);
            if (px.x() < 0 || px.y() < 0 || px.x() >= m_image.width() || px.y() >= m_image.height())
                return last;
            if (InkAcross(p, vertical)) {
                last = t;
                gap = 0;
            } else if (++gap > 2 * kGapPixels) {
                return last;
            }
        }
    }
    double WidthMm() const { return (m_sideways ? m_image.height() : m_image.width()) * kMmPerRasterPixel; }
    double HeightMm() const { return (m_sideways ? m_image.width() : m_image.height()) * kMmPerRasterPixel; }

private:
    // Ink within a pixel of the point across the line.
    bool InkAcross(Mm p, bool vertical) const
    {
        for (int d = -1; d <= 1; ++d) {
            const Mm q = vertical ? Mm{p.x + d * kMmPerRasterPixel, p.y} : Mm{p.x, p.y + d * kMmPerRasterPixel};
            const QPointF px = Pixel(q);
            if (Ink(int(px.x()), int(px.y())))
                return true;
        }
        return false;
    }

    QImage m_image;
    bool m_sideways;
};

// A PostScript queue whose driver description names the resolution.
bool AddQueue(CupsServer& server, const QString& queue, const QString& resolution, QString* error)
{
    QFile base(server.Folder() + QStringLiteral("/ppd/") + QString::fromLatin1(CupsServer::kPostScriptQueue) +
               QStringLiteral(".ppd"));
    if (!base.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no driver description of the PostScript queue");
        return false;
    }
    QByteArray ppd;
    while (!base.atEnd()) {
        const QByteArray line = base.readLine();
        if (!line.startsWith("*DefaultResolution:"))
            ppd += line;
    }
    const qsizetype at = ppd.indexOf("*OpenUI");
    ppd.insert(at < 0 ? ppd.size() : at, "*DefaultResolution: " + resolution.toLatin1() + "\n");
    const QString path = server.Folder() + '/' + queue + QStringLiteral(".ppd");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(ppd) != ppd.size()) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    out.close();
    if (!server.ClearOutput(queue)) {
        *error = QStringLiteral("cannot create the output of ") + queue;
        return false;
    }
    return server.RunTool(QStringLiteral("lpadmin"),
                          {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                           QStringLiteral("file://") + server.OutputPath(queue), QStringLiteral("-P"), path},
                          error);
}

TEST(CalibrationSheet, EachLineAndMarkLandsAtTheRulesPlaceOnEachAxisOwnResolution)
{
    REQUIRE_CUPS(server);
    TempProgram program;
    struct Row {
        const char* queue;
        const char* resolution;
        int xdpi;
        int ydpi;
        int kind;
    };
    const Row rows[] = {
        {"CalibDotMatrix", "360x180dpi", 360, 180, CalibrationSheet::kUpright},
        {"CalibLaser", "600dpi", 600, 600, CalibrationSheet::kUpright},
        {"CalibDotMatrix", "360x180dpi", 360, 180, CalibrationSheet::kSideways},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.queue) + (row.kind == CalibrationSheet::kSideways ? " sideways" : " upright"));
        const QString queue = QString::fromLatin1(row.queue);
        QString error;
        ASSERT_TRUE(AddQueue(*server, queue, QString::fromLatin1(row.resolution), &error)) << error.toStdString();
        ASSERT_TRUE(server->ClearOutput(queue));
        MessageLog messages;
        QString reason;
        ASSERT_TRUE(CalibrationSheet::Print(queue, row.kind, &reason)) << reason.toStdString();
        EXPECT_TRUE(messages.Texts().isEmpty());
        const QByteArray out = server->WaitForOutput(queue);
        ASSERT_TRUE(out.startsWith("%!PS")) << out.left(40).toStdString();
        const QImage image = Rasterise(out, &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        const bool sideways = row.kind == CalibrationSheet::kSideways;
        const Page page(image, sideways);
        // Always A4: 210 x 297 mm upright, turned for the sideways wizard.
        EXPECT_NEAR(page.WidthMm(), sideways ? 297.0 : 210.0, 0.5);
        EXPECT_NEAR(page.HeightMm(), sideways ? 210.0 : 297.0, 0.5);

        for (const CalibrationSheet::Segment& s : CalibrationSheet::Segments()) {
            SCOPED_TRACE(QStringLiteral("segment %1,%2-%3,%4").arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2).toStdString());
            const Mm a{Landed(s.x1, row.xdpi), Landed(s.y1, row.ydpi)};
            const Mm b{Landed(s.x2, row.xdpi), Landed(s.y2, row.ydpi)};
            const Mm middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
            const bool vertical = s.x1 == s.x2;
            const bool horizontal = s.y1 == s.y2;
            if (!vertical && !horizontal) {
                // An arrow head's stroke: its ends and middle are inked.
                for (const Mm& p : {a, b, middle})
                    EXPECT_TRUE(page.InkNear(p, kToleranceMm)) << p.x << "," << p.y;
                continue;
            }
            // Across the line: where the ink is.
            const std::optional<double> across = page.CentreAcross(middle, vertical);
            ASSERT_TRUE(across.has_value());
            EXPECT_NEAR(*across, vertical ? a.x : a.y, kToleranceMm);
            // Along it: where the ink begins and ends.
            const double lo = std::min(vertical ? a.y : a.x, vertical ? b.y : b.x);
            const double hi = std::max(vertical ? a.y : a.x, vertical ? b.y : b.x);
            const Mm onLine = vertical ? Mm{*across, middle.y} : Mm{middle.x, *across};
            // An end with a letter of the sheet just beyond it may run into
            // the letter's ink: there the ink only has to reach the end.
            const auto letterBeyond = [&](double end, int direction) {
                const double from = std::min(end, end + direction * 1.5);
                const double to = std::max(end, end + direction * 1.5);
                const double across = vertical ? a.x : a.y;
                for (const CalibrationSheet::Text& t : CalibrationSheet::Texts()) {
                    if (t.text.size() != 1)
                        continue;
                    const double tx = t.x / 10.0;
                    const double ty = t.y / 10.0;
                    const bool acrossIn = vertical ? across > tx - 0.5 && across < tx + 4.0
                                                   : across > ty - 0.5 && across < ty + 5.0;
                    const double alongLo = vertical ? ty - 0.5 : tx - 0.5;
                    const double alongHi = vertical ? ty + 5.0 : tx + 4.0;
                    if (acrossIn && from < alongHi && to > alongLo)
                        return true;
                }
                return false;
            };
            const double start = page.EndAlong(onLine, vertical, -1);
            const double end = page.EndAlong(onLine, vertical, +1);
            if (letterBeyond(lo, -1))
                EXPECT_LT(start, lo + kToleranceMm);
            else
                EXPECT_NEAR(start, lo, kToleranceMm);
            if (letterBeyond(hi, +1))
                EXPECT_GT(end, hi - kToleranceMm);
            else
                EXPECT_NEAR(end, hi, kToleranceMm);
        }
        // The letters x and y beside their dimension lines carry ink near their top left.
        for (const CalibrationSheet::Text& t : CalibrationSheet::Texts()) {
            if (t.text.size() != 1)
                continue;
            bool inked = false;
            for (int dx = 0; dx <= 30 && !inked; dx += 1)
                for (int dy = 0; dy <= 40 && !inked; dy += 1)
                    inked = page.InkNear(Mm{Landed(t.x + dx, row.xdpi), Landed(t.y + dy, row.ydpi)}, 0.05);
            EXPECT_TRUE(inked) << t.text.toStdString();
        }
        // The instructions: each at the rule's left, 5 mm apart down the sheet,
        // as text extraction reads the words' origins. Ghostscript codes the
        // job's first glyph (the letter x) as a blank that extraction drops:
        // a text that begins with it starts within one glyph to the right.
        if (!sideways) {
            const std::optional<QList<PrintedPage>> pages = ReadPrintedPages(out, &error);
            ASSERT_TRUE(pages) << error.toStdString();
            const QList<PrintedWord>& words = pages->first().words;
            const QString seen = DescribeWords(words);
            QList<double> tops;
            QList<int> ruleTops;
            for (const CalibrationSheet::Text& t : CalibrationSheet::Texts()) {
                if (t.text.size() == 1)
                    continue;
                SCOPED_TRACE(t.text.toStdString());
                const double left = Landed(t.x, row.xdpi);
                const double top = Landed(t.y, row.ydpi);
                const PrintedWord* first = nullptr;
                for (const PrintedWord& w : words)
                    if (w.yMin > top - 2.0 && w.yMin < top + 2.0 && w.xMin > left - 2.0 && w.xMin < left + 5.0 &&
                        (!first || w.xMin < first->xMin))
                        first = &w;
                if (!first) {
                    ADD_FAILURE() << "not found in " << seen.toStdString();
                    continue;
                }
                if (t.text.startsWith('x')) {
                    EXPECT_GT(first->xMin, left - kToleranceMm) << seen.toStdString();
                    EXPECT_LT(first->xMin, left + 3.0) << seen.toStdString();
                } else {
                    EXPECT_NEAR(first->xMin, left, kToleranceMm) << seen.toStdString();
                }
                tops << first->yMin;
                ruleTops << t.y;
            }
            ASSERT_EQ(tops.size(), 3);
            for (int i = 1; i < 3; ++i)
                EXPECT_NEAR(tops[i] - tops[0], Landed(ruleTops[i], row.ydpi) - Landed(ruleTops[0], row.ydpi),
                            kToleranceMm);
        }
    }
}

TEST(CalibrationSheet, AQueueThatDoesNotExistPrintsNothingAndSaysWhy)
{
    TempProgram program;
    QString reason;
    EXPECT_FALSE(CalibrationSheet::Print(QStringLiteral("NoSuchQueue"), CalibrationSheet::kUpright, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(CalibrationSheet::Print(QString(), CalibrationSheet::kUpright, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

} // namespace
