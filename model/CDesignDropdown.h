#pragma once
// An input field of the bill whose value is typed or picked from a list:
// payees, purposes, accounts. The list comes from lines kept in the part or
// from preset data the bill view loads. A data link "table|column" ties the
// part to a data source, so that picking a row in one drop-down fills the
// others of the same table with their columns of that row; a data link
// without "|" is a formula that the bill view's grid evaluates.

#include "model/CDesignObject.h"

class CDropdownInputWnd;

enum DropdownAlign : int {
    kDropdownNear = 0,     // left, or top
    kDropdownCentre = 1,
    kDropdownFar = 2,      // right, or bottom
};

class CDesignDropdown : public CDesignObject {
public:
    static const CRuntimeClass classCDesignDropdown;
    static constexpr int kWindowId = 6000;

    CDesignDropdown();
    explicit CDesignDropdown(const CRect& screenRect);
    CDesignDropdown(const CDesignDropdown& other);

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignDropdown; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;

    void SetText(const QString& text) override;
    QString GetText() const override;
    bool SetAlign(int code) override;
    bool GetAlign(int* code) const override;
    bool SetFont(const LOGFONT& font) override;
    bool GetFont(LOGFONT* font) const override;
    void Draw(Dc& dc) override;
    void DrawPreview(Dc& dc) override;
    int Print(Dc& dc) override;
    void RepositionChild() override;
    int EditProperties() override;
    bool IsEqual(const CDesignObject* other, int flags) const override;
    void SetValue(CDesignObject* changed, const QString& text, int message) override;
    void FillFromList(CDesignObject* picked, const QString& text) override;
    bool TakesTabInput() const override { return true; }

    void SetReadOnly(bool readOnly);
    CDropdownInputWnd* Window() const;
    // The options as the header's second spare text keeps them: horizontal
    // and vertical alignment, sort order and read-only, each "%d\n".
    QString PackOptions() const;
    // Takes the first up to four lines of the text; missing lines leave the
    // options as they are.
    void UnpackOptions(const QString& text);

    std::int32_t m_bRecord = 1;
    LOGFONT m_lf;                        // heights in template units
    std::int32_t m_bFitFont = 0;
    std::int32_t m_bWordWrap = 0;
    std::int32_t m_bBorder = 1;
    std::int32_t m_nHAlign = kDropdownNear;
    std::int32_t m_nVAlign = kDropdownCentre;
    std::int32_t m_nSortOrder = 1;       // 0 none, 1 ascending, 2 descending
    std::int32_t m_bReadOnly = 0;
    QString m_strListLines;              // joined by "\r\n"
    QString m_strOptions;

private:
    void Init();
    void CreateWindow();
    // The list lines into the combo, each once, the last line at the top.
    void LoadListLines();
    // DrawText flags of the text: one line or word wrap, and the alignments.
    unsigned TextFormat(bool noPrefix) const;
};
