#pragma once
// While an Access file is read in its child process the window keeps
// painting; after a moment a note with 取消 appears over it, modal to that
// window, and 取消 stops the read.

#include "records/AccessDatabase.h"

#include <QPointer>

#include <memory>

class QProgressDialog;
class QWidget;

class AccessReadWait : public AccessDatabase::Watcher {
public:
    // The note shows once a read has taken this long.
    static constexpr qint64 kShowAfterMs = 300;

    explicit AccessReadWait(QWidget* parent);
    ~AccessReadWait() override;

    bool Waiting(qint64 elapsedMs) override;
    void Finished() override;

    // The note, once it was shown.
    QProgressDialog* Note() const;

private:
    QWidget* m_parent;
    std::unique_ptr<QProgressDialog> m_note;
};
