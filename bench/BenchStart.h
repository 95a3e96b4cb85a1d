#pragma once
// What the main-window benchmarks share: a program folder with an account set
// as "新建账套" makes one, the login answered as the administrator without the
// dialog's password check, and an offscreen screen of a common desktop size.

#include <QByteArray>
#include <QString>

inline const QString kBenchAccountSet = QStringLiteral("演示账套");
// The offscreen platform's screen: a common desktop size, so that "whole page"
// and 100 % draw what a user's window shows.
inline constexpr int kBenchScreenWidth = 1920;
inline constexpr int kBenchScreenHeight = 1080;

// Seeds the program folder ($VELLIX_HOME) and creates kBenchAccountSet there;
// false with the reason on stderr.
bool PrepareBenchAccountSet();

// From here on the login dialog is accepted as the administrator in
// kBenchAccountSet, as after a correct password; the password check is what a
// user's typing costs, not the start-up.
void AnswerLoginAsAdministrator();

// Writes the offscreen platform's screen description into folder and returns
// the QT_QPA_PLATFORM value that uses it.
QByteArray OffscreenPlatformWithScreen(const QString& folder);
