#pragma once
// The program printer's whole page with the template in its design look at
// the view's page margins, as the template prints in design mode. Without a
// printer the page is empty (0 by 0) and the user is told once.

#include "printing/CPreviewPage.h"

#include <optional>

class CChequeView;

class CTemplatePreviewPage : public CPreviewPage {
    Q_OBJECT

public:
    explicit CTemplatePreviewPage(CChequeView& view, QWidget* parent = nullptr);

    CSize GetPageSize() const override { return m_pageSize; }
    void Draw(Dc& dc) override;

    // The physical page of the program's printer in 0.1 mm; nullopt without one.
    static std::optional<CSize> ProgramPrinterPage();

private:
    CChequeView& m_view;
    CSize m_pageSize;
};
