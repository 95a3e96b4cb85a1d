#pragma once
// A text printed as a bar code on the bill, of one of the ten kinds the
// template stores by index. In design the part draws the bars and its outline;
// while the bill is filled in its bar-code window shows them.

#include "model/CDesignObject.h"

class CBarcodeWnd;

class CDesignBarCode : public CDesignObject {
public:
    static const CRuntimeClass classCDesignBarCode;
    static constexpr int kBarcodeWindowId = 6211;

    CDesignBarCode();
    explicit CDesignBarCode(const CRect& screenRect);
    CDesignBarCode(const CDesignBarCode& other);

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignBarCode; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;

    void SetText(const QString& text) override;
    QString GetText() const override { return m_strBarText; }
    void Draw(Dc& dc) override;
    int Print(Dc& dc) override;
    void ShowChild(bool show) override;
    void RepositionChild() override;
    int EditProperties() override;
    bool IsEqual(const CDesignObject* other, int flags) const override;

    // The part's bar code in black on dc (design and the view); false when
    // the kind cannot encode the text.
    bool DrawBarcode(Dc& dc);

    CBarcodeWnd* BarcodeWindow() const;

    std::int32_t m_nBarKind = 0;
    QString m_strBarText = QStringLiteral("1234567890");
    QString m_strBarSpare;           // stored and compared only
    std::int32_t m_bRecord = 1;

private:
    void Init();
    void CreateBarcodeWindow();
};
