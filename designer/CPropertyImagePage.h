#pragma once
// The page "普通" of the picture sheet "图像属性".

#include "designer/CPropertyPage.h"
#include "designer/ImagePageModel.h"


class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CPropertyImagePage : public CPropertyPage {
    Q_OBJECT

public:
    explicit CPropertyImagePage(ImagePageModel& model, QWidget* parent = nullptr);
    ~CPropertyImagePage() override;

    bool OnApply() override;
    // "浏览(&B)...": an open-file dialog for pictures; its file becomes the path.
    void OnBrowse();

    QLineEdit* m_editName = nullptr;        // "名称："
    QLineEdit* m_editPath = nullptr;        // "图片路径："
    QPushButton* m_btnBrowse = nullptr;
    QCheckBox* m_checkNotPrinted = nullptr; // "不打印图像"
    QLineEdit* m_editTabOrder = nullptr;
    QCheckBox* m_checkStretch = nullptr;    // "拉申"
    QRadioButton* m_radioPlace = nullptr;   // "指定位置"
    QRadioButton* m_radioTile = nullptr;    // "图片平铺"
    QComboBox* m_comboHorizontal = nullptr; // "水平方向："
    QComboBox* m_comboVertical = nullptr;   // "垂直方向："
    QLineEdit* m_editPosition[4] = {};

private:
    void ReadControls();
    void OnStretchClicked();
    void OnListChanged();

    ImagePageModel& m_model;
};

// "图像属性". True after OK, with values written back.
bool RunImageSheet(ImageProperties& values);
