#pragma once
// What the print setup dialog shows and does, without a window: the printer
// list, the chosen printer's papers and sources, the paper size, feed
// direction and copies, and the settings it hands back. It shows no message:
// what went wrong is returned for the dialog to show.

#include "printing/ProgramPrinter.h"

#include <QStringList>

#include <optional>

class PrintSetupModel {
public:
    static constexpr int kMinCopies = 1;
    static constexpr int kMaxCopies = 1000;
    static constexpr int kMinPaperSize = 1;     // 0.1 mm
    static constexpr int kMaxPaperSize = 9999;

    // Feed directions.
    static constexpr int kFeedUpright = 0;    // 纵向进纸
    static constexpr int kFeedSideways = 1;   // 横向进纸
    // What went wrong; the dialog shows kNoPrinterChosen under kErrorCaption.
    static const QString kNoDefaultPrinter;
    static const QString kNoPrinterChosen;
    static const QString kPrinterNotFound;
    static const QString kErrorCaption;

    // Fills the printer list and takes the program's printer: its queue,
    // paper, source and feed direction. Without one, fills nothing else and
    // says why.
    std::optional<QString> Open();

    // A printer picked in the list (-1: none); its papers and sources replace
    // the lists, with its own default paper and source selected. When it
    // cannot be taken the lists stay and the text says why.
    std::optional<QString> SelectPrinter(int index);
    // A paper picked; the user's own size makes the size editable, any other
    // paper shows its size.
    void SelectPaper(int index);
    void SelectSource(int index) { m_sourceIndex = index; }

    // The settings chosen; nullopt when no printer is held (kNoPrinterChosen).
    std::optional<PrinterChoice> Apply();

    const QStringList& Printers() const { return m_printers; }
    int PrinterIndex() const { return m_printerIndex; }
    const QString& DriverName() const { return m_driverName; }
    const QList<PaperItem>& Papers() const { return m_papers; }
    int PaperIndex() const { return m_paperIndex; }
    const QList<SourceItem>& Sources() const { return m_sources; }
    int SourceIndex() const { return m_sourceIndex; }
    bool SizeEditable() const { return m_sizeEditable; }
    bool HoldsPrinter() const { return m_held.has_value(); }

    // The members the dialog's fields exchange.
    int m_nPaperWidth = 0;    // 0.1 mm
    int m_nPaperHeight = 0;
    int m_nFeed = kFeedUpright;
    int m_nCopies = 1;
    bool m_bPrintToFile = false;

private:
    static int IndexOf(const QList<PaperItem>& papers, int number);
    static int IndexOf(const QList<SourceItem>& sources, int number);

    QStringList m_printers;
    int m_printerIndex = -1;
    QString m_driverName;
    QList<PaperItem> m_papers;
    int m_paperIndex = -1;
    QList<SourceItem> m_sources;
    int m_sourceIndex = -1;
    bool m_sizeEditable = false;
    // The chosen printer's settings; none until a printer is taken.
    std::optional<PrinterChoice> m_held;
};
