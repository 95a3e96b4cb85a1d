#pragma once
// A part's property sheet: its caption, its pages on tabs (the first one
// shown) and only "确定" and "取消". OK asks each page in turn to take and
// check what was typed; the first that refuses comes to the front and the
// sheet stays open.

#include <QDialog>
#include <QList>

class QPushButton;
class QTabWidget;

class ISheetPage {
public:
    virtual ~ISheetPage() = default;
    // Reads the controls into the page's model and checks them; false after
    // the message was shown.
    virtual bool ApplyPage() = 0;
};

class CPartSheet : public QDialog {
    Q_OBJECT

public:
    explicit CPartSheet(const QString& caption, QWidget* parent = nullptr);
    ~CPartSheet() override;

    // The sheet takes the page widget; page is the same object as widget.
    void AddPage(QWidget* widget, ISheetPage* page, const QString& caption);
    void OnOK();

    QTabWidget* m_tabs = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;

private:
    QList<QPair<QWidget*, ISheetPage*>> m_pages;
};
