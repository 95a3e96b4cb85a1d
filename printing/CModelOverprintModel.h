#pragma once
// What the earlier overprint dialog with printer models ("套打", with the
// offsets on its face) shows and stores, without a window. A printer whose
// driver is kModelDriver stands for several models of one maker: the user
// picks the model, and its values are moved into the driver's sections.

#include <QString>

#include <functional>
#include <optional>

class CModelOverprintModel {
public:
    static const QString kModelDriver;  // "Stavrel HT-3850"
    static const QString kCentredText;
    static const QString kLeftText;
    static const QString kRightText;
    static const QString kNotConfiguredText;
    static const QString kNoPrinterText;

    // Asks for a model, given the current one; nullopt when the user cancels.
    using ModelPicker = std::function<std::optional<QString>(const QString& current)>;

    // The printer was chosen: for the model driver the picker is asked and
    // the chosen model's values are copied into the driver's sections of
    // both files; then the values are loaded.
    void PrinterChosen(const ModelPicker& pick);
    // Reads the library's values and the printer's own (printer.ini when
    // configured there, else the library's), each offset plus 20 mm, and
    // works out the status.
    void Load();
    // "保存": writes the driver's section of printer.ini (the library's
    // alignment and text directions, the shown offsets less 20 mm, paper and
    // fine-tune); for the model driver the values also go to the model's
    // section. An offset that is not a number is refused with the message
    // and nothing is written.
    std::optional<QString> Save();
    // "套打": saves, and for the model driver notes the model as LastPRP.
    std::optional<QString> Overprint();

    QString m_strPrinterName;
    int m_nFeed = 0;  // 0 upright, 1 sideways
    QString m_strDriver;
    QString m_strModel;  // the current model of the model driver

    QString m_strVertLeft;
    QString m_strVertTop;
    QString m_strHorzLeft;
    QString m_strHorzTop;
    QString m_strLibVertLeft;
    QString m_strLibVertTop;
    QString m_strLibHorzLeft;
    QString m_strLibHorzTop;
    int m_nLibBox = -1;
    int m_nLibVertFormfeed = -1;
    int m_nLibHorzFormfeed = -1;
    int m_nPaperKind = 0;
    int m_nPaperCode = 9;
    int m_nAdjustLen = 0;

    // What the window shows.
    QString m_strMode;    // "当前打印方式："
    QString m_strStatus;
    bool m_bCanPrint = false;      // "套打" and "打印机配置"
    bool m_bHasPrinter = false;    // "打印范围" and "保存"
    bool m_bLibrary = false;       // the library's pictures are shown
};
