#pragma once
// A part's name inside formula texts. The name stands as a whole token when
// the character before it is the start of the text or one of the delimiters
// blank ( ) * + - / and the character after it is the end of the text or one
// of the same. Letters are compared without regard to case; any other
// character (comma, digit, letter) joins the token.

#include <QString>

// True when the name occurs as a whole token; true also for an empty name.
bool ExpressionUsesName(const QString& formula, const QString& name);

// Replaces every whole-token occurrence of oldName by newName, so a renamed
// part leaves no reference to its old name; longer names that merely contain
// the old one are kept. An empty old name changes nothing.
void ReplaceNameInExpression(QString& formula, const QString& oldName, const QString& newName);
