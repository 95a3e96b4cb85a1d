#pragma once
// "指定图片路径": chooses the feed picture of a model, either one the library
// already names or a new picture file that is copied into the picture folder
// (never over a picture already there).

#include "controls/CExtDialog.h"

#include <QString>
#include <QStringList>

class CExtButton;
class CExtEdit;
class CExtRadioButton;
class QListWidget;

class CPicturePathDlg : public CExtDialog {
    Q_OBJECT

public:
    static constexpr int IDD = 314;
    static constexpr int kChoiceBuiltIn = 0;  // 选用内置图片
    static constexpr int kChoiceNew = 1;      // 选用新的图片

    explicit CPicturePathDlg(QWidget* parent = nullptr);
    ~CPicturePathDlg() override;

    // The picture names of the library, VertBmp then HorzBmp of each model;
    // a name is left out when an entry already listed begins with it (letter
    // case ignored).
    static QStringList BuiltInPictureNames();
    // Copies a picture file into the picture folder under a plain file name,
    // never replacing a file that is there. False when nothing was copied.
    static bool CopyNewPicture(const QString& sourcePath, const QString& pictureName);

    int DoModal();
    void OnInitDialog();
    // A radio clicked: the list or the edit and "浏览..." become usable.
    void OnChoice();
    // "浏览...": a picture file; its path goes into the edit, its name becomes the picture name.
    void OnBrowse();
    // "确定".
    void OnOK();

    int m_nChoice = -1;
    QString m_strPictureName;

    CExtRadioButton* m_radioBuiltIn = nullptr;  // 1019
    CExtRadioButton* m_radioNew = nullptr;      // 1289
    QListWidget* m_listPictures = nullptr;      // 1287
    CExtEdit* m_editPath = nullptr;             // 1288
    CExtButton* m_btnBrowse = nullptr;          // 1022
    CExtButton* m_btnOK = nullptr;
    CExtButton* m_btnCancel = nullptr;
};
