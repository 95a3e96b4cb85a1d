#pragma once
// Qt's own widgets in Chinese, as the program's own texts are: the default
// locale zh_CN (month and day names, number formats) and Qt's translation of
// its standard buttons and dialogs.

// Call once after the application object exists. False when Qt's Chinese
// translation could not be loaded (its texts then stay English).
bool InstallChineseUi();
