/*
 * Checks how a port number becomes a device path: the variable VELLIX_COM with that number decides
 * if set, else /dev/ttyS with the number less one.
 */
#include "platform/ComPorts.h"

#include <gtest/gtest.h>

TEST(ComPorts, NamedByTheEnvironmentElseTheSystemsSerialLine)
{
    for (const char* name : {"VELLIX_COM1", "VELLIX_COM3", "VELLIX_COM4"})
        qunsetenv(name);
    EXPECT_EQ(ComPortDevice(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(ComPortDevice(4), QStringLiteral("/dev/ttyS3"));
    qputenv("VELLIX_COM4", "/dev/ttyUSB0");
    EXPECT_EQ(ComPortDevice(4), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(ComPortDevice(3), QStringLiteral("/dev/ttyS2"));
    qunsetenv("VELLIX_COM4");
}
