#pragma once
// A PostScript job read back by outside tools (Ghostscript's ps2pdf, poppler's
// pdftotext -bbox), independently of our drawing code: where each text landed.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct PrintedWord {
    QString text;
    double xMin = 0;  // mm from the page's top left corner
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct PrintedPage {
    double width = 0;  // mm
    double height = 0;
    QList<PrintedWord> words;
};

// Every page of the job; nothing (with the tools' output in *error) when a
// tool fails or the job has no page.
std::optional<QList<PrintedPage>> ReadPrintedPages(const QByteArray& postScript, QString* error);

// "text@x,y" of each word, for a failure message.
QString DescribeWords(const QList<PrintedWord>& words);

// The first word of `length` characters that starts within 5 mm of `left` and
// reaches into the band from `top` to `bottom`. Extraction codes the glyphs
// anew, so a text is known by its length and place, not by its characters.
const PrintedWord* FindPrintedText(const QList<PrintedWord>& words, int length, double left, double top,
                                   double bottom);
