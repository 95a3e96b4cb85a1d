#pragma once
// What the main-window benchmarks share: a program folder with an account set
// as "新建账套" makes one and an administrator password, the login answered as
// the administrator through the dialog's own "登录" (the password verified),
// and an offscreen screen of a common desktop size.

#include <QByteArray>
#include <QString>

#include <functional>

inline const QString kBenchAccountSet = QStringLiteral("演示账套");
// The administrator's password of the bench's program folder.
inline const QString kBenchAdministratorPassword = QStringLiteral("记账2026-cash");
// The offscreen platform's screen: a common desktop size, so that "whole page"
// and 100 % draw what a user's window shows.
inline constexpr int kBenchScreenWidth = 1920;
inline constexpr int kBenchScreenHeight = 1080;

// Seeds the program folder ($VELLIX_HOME), sets the administrator's password
// to kBenchAdministratorPassword and creates kBenchAccountSet there; false
// with the reason on stderr.
bool PrepareBenchAccountSet();

// The stored verifier of the administrator's password (for a peer that
// verifies the same password), empty when there is none.
QString BenchAdministratorVerifier();

// From here on the login dialog is answered as a user does: kBenchAccountSet
// and the administrator chosen, kBenchAdministratorPassword typed and "登录"
// pressed, so that the dialog verifies the password. A refused login is a
// cancelled one. answered, when given, runs once the dialog has decided.
void AnswerLoginAsAdministrator(std::function<void()> answered = {});

// Writes the offscreen platform's screen description into folder and returns
// the QT_QPA_PLATFORM value that uses it.
QByteArray OffscreenPlatformWithScreen(const QString& folder);
