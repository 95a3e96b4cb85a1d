// Vellix: prints cheques and other bank bills onto pre-printed forms.
#include "app/CChequeApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
