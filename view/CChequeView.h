#pragma once
// The one bill view, the central window of the main frame.

#include <QWidget>

class CChequeDoc;

class CChequeView : public QWidget {
    Q_OBJECT
public:
    explicit CChequeView(CChequeDoc& doc, QWidget* parent = nullptr);
    ~CChequeView() override;
    CChequeDoc& GetDocument() const { return m_doc; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CChequeDoc& m_doc;
};

// The one bill view; null before the main window exists.
CChequeView* GetChequeView();
