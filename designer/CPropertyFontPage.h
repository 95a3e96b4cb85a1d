#pragma once
// The font page "字体" of the property sheets: face, style and size lists
// over a FontPageModel, and a sample in the chosen font. Every choice is
// written into the model at once, so the page has no checks of its own.

#include "designer/CPropertyPage.h"
#include "designer/FontPageModel.h"

class QComboBox;
class QLabel;

class CPropertyFontPage : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertyFontPage(const LOGFONT& font, QWidget* parent = nullptr);

    FontPageModel& Model() { return m_model; }
    const LOGFONT& Font() const { return m_model.Font(); }

    QComboBox* FaceList() const { return m_cmbFace; }
    QComboBox* StyleList() const { return m_cmbStyle; }
    QComboBox* SizeList() const { return m_cmbSize; }
    QLabel* Sample() const { return m_lblSample; }

private:
    void UpdateSample();

    FontPageModel m_model;
    QComboBox* m_cmbFace = nullptr;
    QComboBox* m_cmbStyle = nullptr;
    QComboBox* m_cmbSize = nullptr;
    QLabel* m_lblSample = nullptr;
};
