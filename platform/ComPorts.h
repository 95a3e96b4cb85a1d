#pragma once
// Serial ports by their COM number: COM<n> is the device named by the
// environment variable VELLIX_COM<n>, else /dev/ttyS<n-1>.

#include <QString>

QString ComPortDevice(int number);
