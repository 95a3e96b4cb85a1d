#pragma once
// A box on the bill that is ticked or empty. Its tick is one character of a
// symbol font, given as the face and the character separated by "|". Boxes
// that share a group name behave like radio buttons. The rest of the system
// reads and sets the value as the word "是" (ticked) or "否" (empty). The box
// starts in its initial state; the state the user gives it stays until the
// template is read again or its properties change, whatever the view redraws.

#include "model/CDesignObject.h"

class CCheckButton;

class CDesignCheckBox : public CDesignObject {
public:
    static const CRuntimeClass classCDesignCheckBox;
    static constexpr int kWindowId = 6015;
    static inline const QString kDefaultGlyphFont = QStringLiteral("Wingdings 2|P");
    static inline const QString kTicked = QStringLiteral("是");
    static inline const QString kCleared = QStringLiteral("否");

    CDesignCheckBox();
    explicit CDesignCheckBox(const CRect& screenRect);
    CDesignCheckBox(const CDesignCheckBox& other);

    const CRuntimeClass* GetRuntimeClass() const override { return &classCDesignCheckBox; }
    std::unique_ptr<CDesignObject> Clone() const override;
    void Serialize(CArchive& ar) override;
    ScreenRounding GetScreenRounding() const override { return ScreenRounding::TowardZero; }

    void SetText(const QString& text) override;
    QString GetText() const override;
    void Draw(Dc& dc) override;
    int Print(Dc& dc) override;
    void DrawPreview(Dc& dc) override;
    void RepositionChild() override;
    int EditProperties() override;
    bool IsEqual(const CDesignObject* other, int flags) const override;

    // Puts the box back into its initial state.
    void ResetState();
    // face := the text before the first "|", glyph := the rest; false without "|".
    static bool SplitGlyphFont(const QString& text, QString& face, QString& glyph);
    CCheckButton* Button() const;

    std::int32_t m_bRecording = 1;
    std::int32_t m_bReadOnly = 0;
    std::int32_t m_nCurState = 0;    // 1 ticked: the state while the bill is filled in
    std::int32_t m_bInitState = 0;   // the state the box starts with and shows in design
    QString m_strGlyphFont = kDefaultGlyphFont;
    QString m_strGroup;
    std::int32_t m_bFrame = 0;       // the box's frame is printed and previewed
    QString m_strReserved;           // kept in the header's second spare text

private:
    void Init();
    void CreateButton();
    // The tick centred in box, in a point font of the glyph face.
    void DrawGlyph(Dc& dc, const CRect& box, int decipoints) const;
};
