#pragma once
// What the parameter wizard "参数设置向导" and the model list "选择打印机型号"
// show and return, without a window.
//
// The parameter wizard lists every model of the built-in library (however
// many there are), shows the selected model's feed pictures and returns its
// alignment and the text direction of the chosen feed. The model list offers
// five fixed models of one printer maker for a printer that stands for them.

#include <QString>
#include <QStringList>

#include <optional>

class CPrinterWizardModel {
public:
    static const QString kConfirmText;  // asked before the model's values are taken

    // The library's models, sorted; the first is selected (none when empty).
    void Load();

    // The selected model's feed pictures, full paths ("" when it names none).
    QString UprightPicture() const;
    QString SidewaysPicture() const;

    // "选择": the selected model's Box as the alignment and the text direction
    // of the feed (HORZFormfeed for sideways, else VERTFormfeed), both read
    // as integers. Nothing (the wizard stays open) when no model is selected.
    bool Choose();

    QStringList m_models;
    int m_nSelected = -1;
    int m_nFeed = -1;  // 0 upright ("文字正向打印"), 1 sideways ("文字旋转90度打印")

    // Results of Choose.
    QString m_strModel;
    int m_nBox = 0;
    int m_nFormfeed = 0;
};

class CPrinterModelModel {
public:
    // The five models, in their fixed order; the first is the default.
    static const QStringList& Models();

    // The entry the list opens on: the first that begins with the caller's
    // model (letters compared without regard to case), else the first.
    static int InitialSelection(const QString& callerModel);
};
