#pragma once
// What the printer configuration dialog shows and stores, without a window:
// a printer's section of printer.ini (alignment, offsets per feed, text
// directions, paper, page-length fine-tune) beside the built-in library's
// values of the same model. Offsets are shown as the stored value plus the
// nominal 20 mm.

#include <QString>

#include <optional>

// Paper kinds of the dialog and their PAPER codes.
inline constexpr int kPaperKindA4 = 0;
inline constexpr int kPaperKindA3 = 1;
inline constexpr int kPaperKindCustom = 2;
// The A3 code used when a printer reports no A3 paper of its own.
inline constexpr int kDefaultA3PaperCode = 8;

class CPrinterConfigModel {
public:
    static const QString kNoLibraryValue;  // "（无）"

    // The kind of a stored PAPER code: A4 for 9, custom for 256, else A3.
    static int PaperKindOf(int paperCode);
    // The code of a kind: 9, the printer's A3 code, 256.
    static int PaperCodeOf(int paperKind, int a3Code);

    // Reads the section's values: printer.ini when it is configured there,
    // else the library's, else centred with offsets "20"; the library's
    // values always go beside them.
    void Load(const QString& section, const QString& printerName);

    // "确定": writes all nine keys of the section, offsets as the shown
    // numbers minus 20.0: nullopt. An offset that is not a number is refused
    // and nothing is written; then, and when the file could not be written,
    // the text says why for the dialog to show.
    std::optional<QString> Save();

    // "打印范围" closed with OK: the chosen paper and fine-tune, kept until Save.
    void ApplyAdvanced(int paperKind, int a3Code, int adjustLen);

    QString m_strSection;
    QString m_strPrinterName;
    int m_nBox = -1;
    int m_nVertFormfeed = -1;
    int m_nHorzFormfeed = -1;
    QString m_strVertLeft;
    QString m_strVertTop;
    QString m_strHorzLeft;
    QString m_strHorzTop;
    int m_nPaperKind = kPaperKindA4;
    int m_nPaperCode = 9;
    int m_nAdjustLen = 0;

    // The library's values as shown, or "（无）" each.
    bool m_bBuiltIn = false;
    QString m_strLibBox;
    QString m_strLibVertFormfeed;
    QString m_strLibHorzFormfeed;
    QString m_strLibVertLeft;
    QString m_strLibVertTop;
    QString m_strLibHorzLeft;
    QString m_strLibHorzTop;
};
