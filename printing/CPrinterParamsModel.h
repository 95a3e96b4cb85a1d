#pragma once
// What the built-in parameter library dialog shows and does, without a
// window: the models of defaultprinter.ini, one model's values as the dialog
// shows them (offsets plus the nominal 20 mm), saving them, adding a printer
// configured in printer.ini, choosing a feed picture, and the exchange of
// models through .ppr files.

#include "printing/PprFile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Feed alignment and text direction indexes of the combo boxes that mean
// "未配置"; stored unchanged, read back as 0.
inline constexpr int kBoxNotConfigured = 3;
inline constexpr int kFormfeedNotConfigured = 2;

class CPrinterParamsModel {
public:
    static const QString kDamagedFileText;
    static const QString kWriteFailedText;

    // The library's models, sorted as the list shows them.
    static QStringList LibraryModels();

    // Reads the model's values into the members below.
    void ShowModel(const QString& model);

    // Writes the shown values into the current model's section: the offsets
    // are the shown numbers minus 20.0: nullopt. A text that is not a number
    // is refused and nothing is written; then, and when the file could not be
    // written, the text says why (empty: no model is shown).
    std::optional<QString> Save();

    // Adds a printer configured in printer.ini to the library under its own
    // name, with its alignment, text directions and offsets and no pictures,
    // and shows it: nullopt. Else why not (kWriteFailedText; empty: no name).
    std::optional<QString> Add(const QString& name);

    // Stores a picture name as the current model's VertBmp (sideways false)
    // or HorzBmp.
    bool SetPicture(bool sideways, const QString& pictureName);

    // The printers configured in printer.ini whose name (letter case
    // respected) is not a model of the library, sorted.
    static QStringList UnlistedPrinters();

    // The record of a model as exported: its library values and the bytes of
    // its picture files (none when a file cannot be read).
    static PprRecord ExportRecord(const QString& model);
    // Writes the models into a .ppr file, replacing it atomically. False when
    // the file cannot be written.
    static bool ExportFile(const QString& path, const QStringList& models);

    // Whether an existing model may be overwritten: the dialog asks
    // "内置参数中已有…，覆盖吗？"; true for OK.
    using ConfirmOverwrite = std::function<bool(const QString& name)>;
    // What an import did: the models stored, -1 when the file was refused or
    // could not be read; and what the dialog tells (kDamagedFileText,
    // kWriteFailedText; empty: nothing).
    struct Imported {
        int stored = -1;
        QString message;
    };
    // Reads a .ppr file into the library. The whole file is checked first: a
    // damaged or unsafe file is refused and changes nothing.
    // A model whose name equals a listed one (letter case ignored) is stored
    // only when confirmed. Pictures are written into the picture folder; one
    // that cannot be written is skipped. A picture whose name another model
    // already shows with other bytes is kept beside it as "name(2).bmp" (the
    // first such name free or holding the same bytes), and the imported model
    // names that copy.
    static Imported ImportFile(const QString& path, const ConfirmOverwrite& confirm);

    QString m_strModel;
    int m_nBox = -1;
    int m_nVertFormfeed = -1;
    int m_nHorzFormfeed = -1;
    QString m_strVertLeft;  // shown values: stored offset plus 20.0
    QString m_strVertTop;
    QString m_strHorzLeft;
    QString m_strHorzTop;
    QString m_strVertBmp;
    QString m_strHorzBmp;
};
