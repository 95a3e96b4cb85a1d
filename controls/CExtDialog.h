#pragma once
// The base of the program's dialogs: a frameless top-level dialog that draws
// its own caption band, caption buttons and frame from the frame skins, shows
// a white client area with rounded top corners, and offers a caption menu.
//
// The client area is the contents rectangle (the frame sets the contents
// margins): give the dialog a layout, or place children inside ClientRect().
// Style: Qt::WindowMaximizeButtonHint adds the maximise/restore button and a
// sizing frame, Qt::WindowMinimizeButtonHint the minimise button; without
// Qt::WindowTitleHint no caption band is drawn. Run it through RunModal.

#include "controls/CDialogFrame.h"

#include <QDialog>

#include <memory>

class QMenu;

class CExtDialog : public QDialog {
    Q_OBJECT

public:
    explicit CExtDialog(QWidget* parent = nullptr);
    ~CExtDialog() override;

    // Caption commands.
    static constexpr int ID_CAPTION_MOVE = 33171;
    static constexpr int ID_CAPTION_CLOSE = 33173;

    // A caption button's rectangle in window coordinates, or on the screen.
    CRect GetCaptionButtonRect(int button, bool bScreen = false) const;
    // The frame as it stands now (style, size, hover state).
    const CDialogFrame& Frame() const;
    // The client rectangle in window coordinates.
    CRect ClientRect() const;

    // The caption menu: "移动(&M)" (disabled while maximised) and "关闭(&C)".
    std::unique_ptr<QMenu> CreateCaptionMenu();
    void OnCaptionMove();
    void OnCaptionClose();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Brings the frame's style, size and state up to the window's.
    CDialogFrame& SyncFrame() const;
    void UpdateCursor(int hit);
    void RunCommand(CDialogFrame::Command command);
    bool StartSizing(int hit);

    mutable CDialogFrame m_frame;
};
