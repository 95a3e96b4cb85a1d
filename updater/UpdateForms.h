#pragma once
// The update library's three windows: the download progress, the slide-in
// notice of an available update and the confirmation before installing.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class QProgressBar;
class QTimer;

// A label that reports clicks and turns red under the mouse.
class CLinkLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TfrmProcessForm : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProcessForm(QWidget* owner);
    QProgressBar* Bar() const { return m_bar; }
    QPushButton* CancelButton() const { return m_cancel; }
    QLabel* Label() const { return m_label; }
    void CentreOnScreen();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_strip;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QLabel* m_label;
};

class TfrmShowMsg : public QWidget {
    Q_OBJECT
public:
    TfrmShowMsg();
    CLinkLabel* Description() const { return m_description; }
    QPushButton* UpdateButton() const { return m_update; }
    QPushButton* NoUpdateButton() const { return m_noUpdate; }
    QPushButton* CloseButton() const { return m_close; }
    QTimer* UpTimer() const { return m_tmUp; }
    QTimer* DownTimer() const { return m_tmDown; }
    // Shows the notice fully and restarts its wait.
    void ShowFully();
Q_SIGNALS:
    // The notice slid out of sight.
    void slidOut();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpTick();
    void DownTick();

    CLinkLabel* m_description;
    QPushButton* m_update;
    QPushButton* m_noUpdate;
    QPushButton* m_close;
    QTimer* m_tmUp;
    QTimer* m_tmDown;
};

class TfrmHint : public QWidget {
    Q_OBJECT
public:
    explicit TfrmHint(QWidget* owner);
    void SetMessage(const QString& text) { m_message->setText(text); }
    QLabel* Message() const { return m_message; }
    QPushButton* SureButton() const { return m_sure; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_message;
    QPushButton* m_sure;
    QPushButton* m_cancel;
};
