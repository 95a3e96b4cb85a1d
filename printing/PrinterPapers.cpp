#include "printing/PrinterPapers.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <QSet>

#include <cmath>

namespace {
// The first number given to a size without a code of its own.
constexpr int kFirstOwnPaper = 257;
constexpr double kTenthsPerMillimetre = 10.0;
} // namespace

QList<PaperInfo> ListPrinterPapers(const QString& printer)
{
    QList<PaperInfo> papers;
    if (printer.isEmpty())
        return papers;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return papers;
    QSet<int> used;
    int nextOwn = kFirstOwnPaper;
    for (const QPageSize& size : info.supportedPageSizes()) {
        PaperInfo paper;
        const QSizeF mm = size.size(QPageSize::Millimeter);
        paper.width = int(std::lround(mm.width() * kTenthsPerMillimetre));
        paper.height = int(std::lround(mm.height() * kTenthsPerMillimetre));
        paper.name = size.name();
        int code = size.id() == QPageSize::Custom ? 0 : size.windowsId();
        if (code <= 0 || code >= kFirstOwnPaper - 1 || used.contains(code))
            code = nextOwn++;
        paper.number = code;
        used.insert(code);
        papers.append(paper);
    }
    return papers;
}

std::optional<PaperInfo> FindPrinterPaper(const QString& printer, int number)
{
    for (const PaperInfo& paper : ListPrinterPapers(printer)) {
        if (paper.number == number)
            return paper;
    }
    return std::nullopt;
}
