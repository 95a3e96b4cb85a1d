#pragma once
// What the overprint dialog decides, without a window: which printer it
// selects on opening, configuring a printer that is chosen for the first
// time, and what the dialog shows for the chosen printer (pictures, status
// text, which buttons are enabled).

#include <QString>
#include <QStringList>

#include <optional>

// Feed index of the dialogs; the bill keeps it plus one.
inline constexpr int kFeedNone = -1;
inline constexpr int kFeedIndexUpright = 0;   // 正向进纸
inline constexpr int kFeedIndexSideways = 1;  // 侧向进纸

struct OverprintDisplay {
    // Full paths of the library's feed pictures of the printer's model; empty
    // where the generic picture stands instead.
    QString uprightPicture;
    QString sidewaysPicture;
    QString groupText;
    // Alignment of the form: Box of printer.ini, else of the library, else -1.
    int box = -1;
    QString statusText;
    bool showQuestions = false;  // the "常见问题" text
    bool showDemo = false;       // "参考示范"
    bool enableOverprint = false;
    bool enablePrinterSetup = false;
    // Whether "侧向进纸" can be chosen; nullopt leaves the radio as it is
    // (no printer). Its check is never changed.
    std::optional<bool> enableSideways;
};

class COverprintModel {
public:
    static const QString kGroupText;
    static const QString kGroupTextWithPictures;
    static const QString kNotConfiguredText;
    static const QString kNoPrinterText;
    static const QString kCentredText;
    static const QString kLeftText;
    static const QString kRightText;
    static const QString kQuestionsText;

    // Index of name in printers, letter case ignored; -1 when missing.
    static int FindPrinter(const QStringList& printers, const QString& name);
    // The entry to select on opening: the caller's printer, else the default
    // printer, else none (-1).
    static int InitialSelection(const QStringList& printers, const QString& wanted, const QString& defaultPrinter);

    // A printer chosen in the dialog: when its model is not configured in
    // printer.ini, configure it from the library when the model is there,
    // else with the default parameters. Written at once.
    static void ConfigurePrinter(const QString& printerName);

    // What the dialog shows for the printer ("" when there is none).
    static OverprintDisplay Refresh(const QString& printerName);

    // The status text for an alignment (-1 not configured).
    static QString StatusText(int box, bool hasPrinter);
};
