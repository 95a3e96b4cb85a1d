#pragma once
// Writing the printer settings files: a printer's section of printer.ini as
// the printer configuration stores it, a model's section of the built-in
// library defaultprinter.ini, the offsets as the dialogs show and take them,
// and the feed pictures the library names. The readers are the printer
// settings helpers of app/PrinterSettings.h.

#include "core/PrinterSettings.h"

#include <QString>
#include <QStringList>

// The dialogs show an offset as the distance measured from the form's edge,
// which is the stored offset plus this nominal position, in millimetres.
inline constexpr double kNominalOffset = 20.0;

// Where the library's feed pictures lie, below the system folder.
inline const QString kFeedPictureFolder = QStringLiteral("printparameter/Image");

// A printer's overprint settings (a section of printer.ini).
struct PrinterParams {
    int box = kBoxCentred;
    double vertLeftEdge = 0.0;  // millimetres
    double vertTopEdge = 0.0;
    double horzLeftEdge = 0.0;
    double horzTopEdge = 0.0;
    int vertFormfeed = 0;       // text direction: 0 upright, 1 reversed
    int horzFormfeed = 1;
    int paper = kPaperA4;
    int adjustLen = 0;          // page-length fine-tune, 0.1 mm
};

// A printer model's built-in settings (a section of defaultprinter.ini).
struct BuiltInParams {
    int box = kBoxCentred;
    double vertLeftEdge = 0.0;
    double vertTopEdge = 0.0;
    double horzLeftEdge = 0.0;
    double horzTopEdge = 0.0;
    int vertFormfeed = 0;
    int horzFormfeed = 0;
    QString vertBmp;  // feed picture file names; empty when none
    QString horzBmp;
};

// Writes all nine keys of a printer's section, Box first, offsets as "%.1f".
// False when the file could not be written or the name is empty.
bool WritePrinterParams(const QString& section, const PrinterParams& params);

// Writes a model's section of the library: Box, the four offsets as "%.1f",
// the text directions and the two picture names.
bool WriteBuiltInParams(const QString& model, const BuiltInParams& params);

// The models of the library, in file order.
QStringList BuiltInPrinterModels();

// An offset as stored: "%.1f".
QString OffsetText(double offset);
// A stored offset as the dialogs show it: "%.1f" of it plus the nominal position.
QString OffsetDisplayText(double stored);
// The offset to store for a distance entered in a dialog.
double OffsetFromDisplay(double shown);

// The full path of a feed picture named by the library; empty when the name
// is empty or not a plain file name (a folder part, "." or "..").
QString FeedPicturePath(const QString& fileName);
// True when that path names an existing file; an empty name never does.
bool FeedPictureExists(const QString& fileName);
