/*
 * Reads the environment on each call; an unset or empty variable makes COM1 /dev/ttyS0.
 */
#include "platform/ComPorts.h"

#include <QByteArray>

QString ComPortDevice(int number)
{
    const QByteArray variable = "VELLIX_COM" + QByteArray::number(number);
    const QString named = qEnvironmentVariable(variable.constData());
    if (!named.isEmpty())
        return named;
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}
