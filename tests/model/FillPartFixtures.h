#pragma once
// What the tests of the serial-edit, password, check-box and drop-down parts
// share: the designer's side of their property sheets, the record tables'
// side of the template's notices, a fill view that keeps its notices, a print
// log that keeps its lines, text measured by the fixed rule, and a printer
// set up for the open bill.

#include "TemplateFixtures.h"

#include "TempProgram.h"
#include "core/PrinterSettings.h"
#include "model/IFillView.h"
#include "model/IFormDocObserver.h"
#include "model/IInputPartDialogs.h"
#include "model/PrintLogSink.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Shows nothing: keeps what a part handed its sheet and edits it as the test
// says; false is the user's cancel.
class SheetAnswers : public IInputPartDialogs {
public:
    SheetAnswers() { SetInputPartDialogs(this); }
    ~SheetAnswers() override { SetInputPartDialogs(nullptr); }
    SheetAnswers(const SheetAnswers&) = delete;
    SheetAnswers& operator=(const SheetAnswers&) = delete;

    bool EditSerialEdit(SerialEditProperties& v) override { return Answer(serial, v, serialEdit); }
    bool EditPassword(PasswordProperties& v) override { return Answer(password, v, passwordEdit); }
    bool EditCheckBox(CheckBoxProperties& v) override { return Answer(checkBox, v, checkBoxEdit); }
    bool EditDropdown(DropdownProperties& v) override { return Answer(dropdown, v, dropdownEdit); }

    SerialEditProperties serial;
    PasswordProperties password;
    CheckBoxProperties checkBox;
    DropdownProperties dropdown;
    std::function<bool(SerialEditProperties&)> serialEdit;
    std::function<bool(PasswordProperties&)> passwordEdit;
    std::function<bool(CheckBoxProperties&)> checkBoxEdit;
    std::function<bool(DropdownProperties&)> dropdownEdit;

private:
    template <typename T>
    static bool Answer(T& kept, T& values, const std::function<bool(T&)>& edit)
    {
        kept = values;
        return edit ? edit(values) : true;
    }
};

// Counts what the template tells its record tables.
class RecordTables : public IFormDocObserver {
public:
    int ObjectInserted(CFormDoc&, CDesignObject&) override { return 0; }
    void ObjectRemoved(CFormDoc&, CDesignObject&) override {}
    void ObjectRenamed(CFormDoc&, const QString& oldName, CDesignObject&) override { renamed << oldName; }
    void ObjectRecordingChanged(CFormDoc&, CDesignObject&) override { ++recordingChanged; }
    void ObjectDigitsChanged(CFormDoc&, CDesignObject&) override { ++digitsChanged; }

    QStringList renamed;
    int recordingChanged = 0;
    int digitsChanged = 0;
};

// Keeps the part-changed notices.
class NoticeLog : public IFillView {
public:
    NoticeLog() { SetFillView(this); }
    ~NoticeLog() override { SetFillView(nullptr); }
    NoticeLog(const NoticeLog&) = delete;
    NoticeLog& operator=(const NoticeLog&) = delete;
    void PartChanged(CDesignObject* part, const QString& text) override { notices.emplace_back(part, text); }
    QImage BackgroundPicture() const override { return QImage(); }

    std::vector<std::pair<CDesignObject*, QString>> notices;
};

class PrintLogLines : public IPrintLogSink {
public:
    PrintLogLines() { SetPrintLogSink(this); }
    ~PrintLogLines() override { SetPrintLogSink(nullptr); }
    PrintLogLines(const PrintLogLines&) = delete;
    PrintLogLines& operator=(const PrintLogLines&) = delete;
    void WriteLine(const QString& line) override { lines << line; }
    QStringList lines;
};

// Screen text measured by the fixed rule while it lives.
class FixedMetrics {
public:
    FixedMetrics() { Dc::SetFixedScreenMetrics(true); }
    ~FixedMetrics() { Dc::SetFixedScreenMetrics(false); }
    FixedMetrics(const FixedMetrics&) = delete;
    FixedMetrics& operator=(const FixedMetrics&) = delete;
};

// The open bill prints on the printer P (model "Test Model") on the bill's own
// paper with the given offsets in millimetres.
class PrinterP {
public:
    static inline const QString kName = QStringLiteral("P");
    static inline const QString kModel = QStringLiteral("Test Model");

    explicit PrinterP(const QString& left = QStringLiteral("0"), const QString& top = QStringLiteral("0"))
    {
        SetPrinterModelLookup([](const QString& name) -> std::optional<QString> {
            if (name == kName)
                return kModel;
            return std::nullopt;
        });
        for (const auto& [key, value] : std::vector<std::pair<QString, QString>>{
                 {kKeyPaper, "256"}, {kKeyBox, "0"}, {kKeyVertLeftEdge, left}, {kKeyVertTopEdge, top}})
            Profile::WriteString(PrinterIniPath(), kModel, key, value);
        OpenBillPrintInfo bill;
        bill.feedDirection = OpenBillPrintInfo::kUpright;
        bill.printerName = kName;
        SetOpenBillPrintInfoProvider([bill] { return bill; });
    }
    ~PrinterP()
    {
        SetPrinterModelLookup({});
        SetOpenBillPrintInfoProvider({});
    }
    PrinterP(const PrinterP&) = delete;
    PrinterP& operator=(const PrinterP&) = delete;

private:
    TempProgram m_program;
};

// A recording printer page and a recording preview page, text by the fixed rule.
inline std::unique_ptr<Dc> PrinterPage(int xdpi, int ydpi)
{
    auto dc = std::make_unique<Dc>(xdpi, ydpi, CSize(2880, 1980));
    dc->SetRecording(true);
    dc->SetFixedTextMetrics(true);
    return dc;
}

inline std::unique_ptr<Dc> PreviewPage()
{
    auto dc = std::make_unique<Dc>(96, 96, CSize(), CRect(), false);
    dc->SetRecording(true);
    dc->SetFixedTextMetrics(true);
    return dc;
}

inline std::vector<DcRecord> TextRecords(const Dc& dc)
{
    std::vector<DcRecord> texts;
    for (const DcRecord& r : dc.Records())
        if (r.kind == DcOp::DrawText && !(r.flags & DT_CALCRECT))
            texts.push_back(r);
    return texts;
}
