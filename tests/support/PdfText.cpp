#include "PdfText.h"

#include <QProcess>
#include <QStringList>

QString PdfText(const QString& pdf)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!reader.waitForFinished(-1) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput());
}

QString ReadablePdfText(const QString& pdf)
{
    return PdfText(pdf).normalized(QString::NormalizationForm_KC).replace(QChar(0x2EA0), QChar(0x6C11));
}
