#pragma once
// The program's printer: the queue, paper, source, feed direction and copies
// that the print setup chose, used by the template print and the design-mode
// preview. Until the user chooses, it is the system's default queue with that
// queue's own defaults. Nothing of it is stored in a file.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;

// A paper a printer offers: its number (a QPageSize id, or kPaperCustom for
// the user's own size) and its size upright in 0.1 mm.
struct PaperItem {
    QString name;
    int number = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PaperItem&, const PaperItem&) = default;
};

// A paper source (bin): its number is a QPrinter::PaperSource.
struct SourceItem {
    QString name;
    int number = 0;

    friend bool operator==(const SourceItem&, const SourceItem&) = default;
};

// What a printer offers, in the printer's own order.
struct PrinterCapabilities {
    QString driverName;
    QList<PaperItem> papers;
    QList<SourceItem> sources;
    int defaultPaper = 0;
    int defaultSource = 0;
};

// The settings a print is made with.
struct PrinterChoice {
    static constexpr int kPortrait = 1;
    static constexpr int kLandscape = 2;

    QString printerName;
    int paperNumber = 0;
    // 0.1 mm; for the user's own size as entered (width across the feed).
    int paperWidth = 0;
    int paperLength = 0;
    int orientation = kPortrait;
    int source = 0;
    int copies = 1;
    bool printToFile = false;

    friend bool operator==(const PrinterChoice&, const PrinterChoice&) = default;
};

namespace ProgramPrinter {

// What a printer offers; nullopt when no such queue exists. By default asks
// QPrinterInfo; an empty function restores that.
using CapabilitiesLookup = std::function<std::optional<PrinterCapabilities>(const QString& printerName)>;
void SetCapabilitiesLookup(CapabilitiesLookup lookup);
std::optional<PrinterCapabilities> Capabilities(const QString& printerName);

// A printer's own defaults: its default paper (with that paper's size) and
// source, upright, one copy; nullopt when the printer does not exist.
std::optional<PrinterChoice> DefaultsOf(const QString& printerName);

// The program's printer now: the one selected, else the system default
// queue's defaults; nullopt when there is neither.
std::optional<PrinterChoice> Defaults();
// Makes choice the program's printer; nullopt goes back to the system default.
void Select(std::optional<PrinterChoice> choice);

// Sets up a printer for the choice: queue, paper (the user's size turned by
// the feed direction), orientation, source, copies. False when the queue does
// not exist.
bool Configure(QPrinter& printer, const PrinterChoice& choice);

} // namespace ProgramPrinter
