#pragma once
// The text of a PDF file as poppler's pdftotext reads it back, independently
// of our drawing code.

#include <QString>

// Pages separated by form feeds; empty when the tool fails.
QString PdfText(const QString& pdf);

// As PdfText, with the characters that pdftotext reads from some glyphs of
// the CJK faces as radicals (行 as ⾏, 民 as ⺠) put back: NFKC undoes most,
// 民 by hand. NFKC also makes full-width punctuation plain.
QString ReadablePdfText(const QString& pdf);
