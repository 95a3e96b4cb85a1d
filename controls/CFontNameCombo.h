#pragma once
// A drop-down list of the machine's outline (TrueType and OpenType) faces,
// each entry drawn in its own face, with the five faces chosen last kept at
// the top above a separator line.

#include "controls/CFontNameList.h"
#include "platform/Geometry.h"

#include <QComboBox>

class Dc;

class CFontNameCombo : public QComboBox {
    Q_OBJECT

public:
    static constexpr COLORREF kSelectedBack = RGB(0, 0, 128);
    static constexpr int kItemPadding = 6;       // item height beyond the text's height
    static constexpr int kFontMargin = 8;        // an entry's face is (item height - 8) points
    static constexpr int kInitialEntry = 1;

    // Fills itself with the machine's faces and selects entry 1.
    explicit CFontNameCombo(QWidget* parent = nullptr);
    ~CFontNameCombo() override;

    // The outline faces installed on the machine.
    static QStringList TrueTypeFaceNames();

    // Makes the list these faces, none recent, and selects entry 1.
    void ResetFaces(const QStringList& faces);
    const CFontNameList& List() const { return m_list; }

    // The selected entry's face, or entry 1's when nothing is selected.
    QString GetSelectedFontName() const;
    // Selects the first entry whose face equals face ignoring case; else
    // clears the selection and returns false.
    bool SelectFontName(const QString& face);

    // The user chose an entry (the list's selection change).
    void OnSelChange(int index);

    // The height of every entry: the text's height in the control's font plus 6.
    int ItemHeight() const;
    // One entry (a null face: no entry, only the face colour).
    static void DrawEntry(Dc& dc, const CRect& rect, const QString& face, int itemHeight, bool selected,
                          bool enabled, bool lineAbove, bool lineBelow);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SyncItems();

    CFontNameList m_list;
};
