#pragma once
// A temporary program folder whose Skins folder holds the program's own skin
// pictures, for the widget tests of the skinned controls.

#include "TempProgram.h"

#include <QDir>
#include <QFile>
#include <QImage>

class SkinFolder : public TempProgram {
public:
    SkinFolder()
    {
        const QDir source(QStringLiteral(VELLIX_SOURCE_RESOURCES) + QStringLiteral("/Skins"));
        QDir().mkpath(SkinPath());
        for (const QString& name : source.entryList({QStringLiteral("*.bmp")}, QDir::Files))
            QFile::copy(source.filePath(name), SkinPath() + '/' + name);
    }

    QString SkinPath() const { return Home() + QStringLiteral("/Skins"); }
    QImage Picture(const QString& name) const { return QImage(SkinPath() + '/' + name); }
};
