#pragma once
// The overprint settings of the printers, and what the rest of the program
// asks of a printer.
//
// printer.ini of the system folder holds one section per printer model (the
// driver name: the CUPS make-and-model of the queue, so two queues on the same
// model share their settings); defaultprinter.ini holds the built-in settings
// of known models. Every call reads the files anew.
//
// A section counts as configured once its Box reads 0 or more. Offsets are in
// millimetres per feed direction; the parts subtract what GetPrintOffsets
// hands back (times 10, in 0.1 mm) from their template position.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

inline const QString kPrinterIniFile = QStringLiteral("printer.ini");
inline const QString kDefaultPrinterIniFile = QStringLiteral("defaultprinter.ini");

// Keys of a printer's section.
inline const QString kKeyBox = QStringLiteral("Box");
inline const QString kKeyVertLeftEdge = QStringLiteral("VERTLeftEdge");
inline const QString kKeyVertTopEdge = QStringLiteral("VERTTopEdge");
inline const QString kKeyHorzLeftEdge = QStringLiteral("HORZLeftEdge");
inline const QString kKeyHorzTopEdge = QStringLiteral("HORZTopEdge");
inline const QString kKeyVertFormfeed = QStringLiteral("VERTFormfeed");
inline const QString kKeyHorzFormfeed = QStringLiteral("HORZFormfeed");
inline const QString kKeyPaper = QStringLiteral("PAPER");
inline const QString kKeyAdjustLen = QStringLiteral("ADJUSTLEN");
// Names of the feed pictures of a built-in model.
inline const QString kKeyVertBmp = QStringLiteral("VertBmp");
inline const QString kKeyHorzBmp = QStringLiteral("HorzBmp");

// Values are read as a fixed buffer of 128 bytes held them.
inline constexpr int kMaxSettingChars = 127;

// Where the form rests in the feeder (Box).
inline constexpr int kBoxCentred = 0;
inline constexpr int kBoxLeft = 1;
inline constexpr int kBoxRight = 2;

// Paper codes of PAPER.
inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperCustom = 256;  // the bill's own size

// Full paths of the two files in the system folder.
QString PrinterIniPath();
QString DefaultPrinterIniPath();

// What the open bill says about its print: page size in 0.1 mm, feed
// direction and the printer kept with its template (empty when none).
struct OpenBillPrintInfo {
    // How the form enters the printer, as the bill keeps it.
    static constexpr int kUpright = 1;   // 正向进纸, the VERT keys
    static constexpr int kSideways = 2;  // 侧向进纸, the HORZ keys; so is any other value

    int pageWidth = 0;
    int pageHeight = 0;
    int feedDirection = kUpright;
    QString printerName;
};

// The bill view answers for the open bill; without a provider (or with an
// empty function) the open bill is the empty one above.
void SetOpenBillPrintInfoProvider(std::function<OpenBillPrintInfo()> provider);
OpenBillPrintInfo GetOpenBillPrintInfo();

// The make-and-model of a printer queue, or nullopt when no such queue exists.
// By default asks QPrinterInfo; an empty function restores that.
using PrinterModelLookup = std::function<std::optional<QString>(const QString& printerName)>;
// The system's default queue, "" when there is none.
using DefaultPrinterLookup = std::function<QString()>;
// Replaces the printer system the settings look queues up in: a lookup of
// make-and-model and the default queue. A lookup without a default queue
// knows none; an empty lookup restores both to QPrinterInfo.
void SetPrinterModelLookup(PrinterModelLookup lookup, DefaultPrinterLookup defaultPrinter = {});

// The printer queues in the printer system's order. By default asks
// QPrinterInfo; an empty function restores that.
using PrinterListLookup = std::function<QStringList()>;
void SetPrinterListLookup(PrinterListLookup lookup);
// The queues that can be printed on, for the printer choices of the dialogs;
// empty when there are none or the printer system does not answer.
QStringList EnumPrinterNames();
// The system's default queue (the default of SetPrinterModelLookup), "" when none.
QString DefaultPrinterName();

// The driver name (make-and-model) of a printer. False, leaving driverName
// unchanged, when the printer does not exist.
bool GetPrinterDriverName(const QString& printerName, QString& driverName);
// The driver name, or "" when the printer does not exist.
QString PrinterDriverName(const QString& printerName);

// The printer kept with the open bill, else the system's default printer.
// False (name empty) when there is neither.
bool GetCurrentPrinterName(QString& name);

// True when the printer can print sideways (landscape). Every CUPS queue can,
// since the page is turned before it reaches the driver; so this is true
// exactly when the printer exists.
bool CanSetOrientation(const QString& printerName);

// The print offsets in millimetres of the printer for the open bill: the
// stored offsets of the bill's feed direction, negated and shifted by the
// place of the form in the feeder, or as stored for custom paper. Always true.
bool GetPrintOffsets(const QString& printerName, float& x, float& y);

// printer.ini: whether the section's Box reads 0 or more (false for "").
bool IsPrinterConfigured(const QString& section);
// -1 when not configured; else 1 when the text direction of that feed is 1, else 0.
int GetPrinterFormfeed(const QString& section, bool horizontal);
// -1 when not configured; else Box when it is 1 or 2, else 0.
int GetPrinterFeedBox(const QString& section);
// The two offsets of that feed; false, leaving them unchanged, when not configured.
bool GetPrinterEdges(const QString& section, bool horizontal, double& left, double& top);
// PAPER; 9 when missing or empty.
int GetPrinterPaper(const QString& section);
// ADJUSTLEN; 0 when missing.
int GetPrinterAdjustLen(const QString& section);

// defaultprinter.ini: whether it has a section of that name in any letter case
// (false for "").
bool HasBuiltInPrinterParams(const QString& model);
// -1 when not built in; else 1 when the text direction of that feed is 1, else 0.
int GetBuiltInFormfeed(const QString& model, bool horizontal);
// -1 when not built in; else Box when it is 1 or 2, else 0.
int GetBuiltInFeedBox(const QString& model);
// The two offsets of that feed; false with both 0.0 when not built in.
bool GetBuiltInEdges(const QString& model, bool horizontal, double& left, double& top);

// Configures a printer from the built-in settings of its model, when the model
// is built in and the printer not yet configured: the edges, pictures, Box and
// text directions as texts, then PAPER when the model has one. False only
// when printer.ini could not be written.
bool CopyBuiltInPrinterParams(const QString& name);
// Writes the default settings into the section; afterwards it is configured.
// False when printer.ini could not be written (or the name is empty).
bool ResetPrinterParams(const QString& section);
