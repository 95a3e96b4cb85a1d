#pragma once
// What the print routines of a bill share: one print job on a printer object
// of its own, and the print log of one bill.

#include "model/PrintLogSink.h"
#include "platform/Dc.h"
#include "printing/CBillPrinter.h"
#include "printing/CPrintLog.h"
#include "printing/CupsClient.h"
#include "printing/PrinterDevMode.h"

#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>

// Why a job failed, as the access error names it.
inline const QString kNoPrinterReason = QStringLiteral("系统中没有这台打印机");
inline const QString kBeginFailedReason = QStringLiteral("打印任务无法开始");
inline const QString kPageFailedReason = QStringLiteral("无法开始新的一页");
inline const QString kJobFailedReason = QStringLiteral("打印任务出错");

// The print log of one bill: the registered sink (the account set's daily
// log) or, without one, a log of its own that the parts write to as well.
class BillLog {
public:
    BillLog() : m_sink(GetPrintLogSink())
    {
        if (!m_sink) {
            m_own = std::make_unique<CPrintLog>();
            SetPrintLogSink(m_own.get());
            m_sink = m_own.get();
        }
    }
    ~BillLog()
    {
        if (m_own)
            SetPrintLogSink(nullptr);
    }
    BillLog(const BillLog&) = delete;
    BillLog& operator=(const BillLog&) = delete;

    void Write(const QStringList& lines)
    {
        for (const QString& line : lines)
            m_sink->WriteLine(line);
    }

private:
    std::unique_ptr<CPrintLog> m_own;
    IPrintLogSink* m_sink;
};

// One print job on a printer of its own, with the paper and orientation of
// the bill. The drawing context works at the queue's native resolution, which
// may differ between x and y.
class PrintJob {
public:
    explicit PrintJob(const PrinterDevMode& dm, const QString& jobName = CBillPrinter::kJobName)
        : m_printer(QPrinter::HighResolution), m_queue(dm.deviceName), m_jobName(jobName)
    {
        ApplyDevMode(dm, m_printer);
        m_printer.setDocName(jobName);
        m_printer.setCreator(QStringLiteral("Vellix"));
        const int dpi = m_printer.resolution();
        m_dpi = CSize(dpi, dpi);
        if (const std::optional<CSize> native = CupsClient::DefaultResolution(dm.deviceName)) {
            m_dpi = *native;
            m_printer.setResolution(std::max(native->cx, native->cy));
        }
    }
    ~PrintJob()
    {
        m_dc.reset();
        if (m_painter.isActive())
            m_painter.end();
    }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // The first page; false with the reason when the job cannot start.
    bool Begin(QString& reason)
    {
        if (!m_printer.isValid() || m_printer.outputFormat() != QPrinter::NativeFormat) {
            reason = kNoPrinterReason;
            return false;
        }
        m_newestBefore = CupsClient::NewestJobId(m_queue, m_jobName);
        if (!m_painter.begin(&m_printer) || m_printer.printerState() == QPrinter::Error) {
            reason = kBeginFailedReason;
            return false;
        }
        MakeDc();
        return true;
    }
    bool NewPage(QString& reason)
    {
        m_dc.reset();
        if (!m_printer.newPage() || m_printer.printerState() == QPrinter::Error) {
            reason = kPageFailedReason;
            return false;
        }
        MakeDc();
        return true;
    }
    // Ends the job; false with the reason when it did not reach the printer.
    bool End(QString& reason)
    {
        m_dc.reset();
        const bool ended = m_painter.end();
        if (!ended || m_printer.printerState() == QPrinter::Error) {
            reason = kJobFailedReason;
            return false;
        }
        // Qt hands the job to the scheduler without looking at its answer.
        if (const std::optional<int> status = CupsClient::LastError(); status && CupsClient::IsError(*status)) {
            reason = CupsClient::ReasonText(*status, CupsClient::LastErrorText());
            return false;
        }
        const int newest = CupsClient::NewestJobId(m_queue, m_jobName);
        m_jobId = newest > m_newestBefore ? newest : 0;
        return true;
    }
    Dc& DC() { return *m_dc; }
    // The scheduler's number of the job after End; 0 when it cannot be told.
    int JobId() const { return m_jobId; }

private:
    void MakeDc()
    {
        m_dc = std::make_unique<Dc>(m_painter, m_dpi.cx, m_dpi.cy);
        m_dc->SetBkMode(TRANSPARENT);
    }

    QPrinter m_printer;
    QString m_queue;
    QString m_jobName;
    int m_newestBefore = 0;
    int m_jobId = 0;
    QPainter m_painter;
    CSize m_dpi;
    std::unique_ptr<Dc> m_dc;
};
