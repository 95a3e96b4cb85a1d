#pragma once
// The printer LQ24 for the open bill, on user-defined paper with no offsets,
// so that a part lands at its template position times the resolution. Undone
// when it goes; needs a temporary program folder.

#include "core/PrinterSettings.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

class ZeroOffsetPrinter {
public:
    ZeroOffsetPrinter()
    {
        const QString model = QStringLiteral("Epson 24-Pin Series");
        SetPrinterModelLookup([model](const QString& name) -> std::optional<QString> {
            if (name == "LQ24")
                return model;
            return std::nullopt;
        });
        for (const auto& [key, value] : {std::pair{"PAPER", "256"}, {"Box", "0"}, {"VERTLeftEdge", "0"}, {"VERTTopEdge", "0"}})
            EXPECT_TRUE(Profile::WriteString(PrinterIniPath(), model, key, value));
        OpenBillPrintInfo bill;
        bill.pageWidth = 2000;
        bill.pageHeight = 1000;
        bill.feedDirection = OpenBillPrintInfo::kUpright;
        bill.printerName = "LQ24";
        SetOpenBillPrintInfoProvider([bill] { return bill; });
    }
    ~ZeroOffsetPrinter()
    {
        SetPrinterModelLookup({});
        SetOpenBillPrintInfoProvider({});
    }
    ZeroOffsetPrinter(const ZeroOffsetPrinter&) = delete;
    ZeroOffsetPrinter& operator=(const ZeroOffsetPrinter&) = delete;
};
