#pragma once
// A bill template written as readable JSON, built into a CFormDoc through the
// model's own parts, so that the program's seed templates are generated from
// text rather than kept as binary files.
//
// A description is one JSON object:
//   "page"      [width, height]
//   "parts"     the parts in drawing, file and TAB order (below)
//   "base"      optional: another description (a path below the description
//               root) this one starts from; a part of the same name replaces
//               the base's part in its place, {"name": n, "remove": true}
//               takes it out, and parts with new names are appended
//   "unit"      "mm" (the default) or "0.1mm", for the lengths of this file
//   "cheque", "billType", "deviceBusinessType", "zoom", "feed": the
//               template's attributes; "note": free text, not used
// Each part has a "name", a "kind" (label, edit, dropdown, date, amount,
// rect, line, seal, password), a "rect" [left, top, width, height] or, for a
// line, "line" [x1, y1, x2, y2], and the keys of its kind (see the table in
// TemplateDescription.cpp). Lengths must be whole tenths of a millimetre,
// rectangles must lie on the page and be no smaller than the kind's minimum
// size, and a formula ("link") may only name parts of the template.

#include <QString>

class CFormDoc;

class TemplateDescription {
public:
    // Builds the template described by the file relativePath (below root)
    // into doc, which is emptied first. False when the file cannot be read or
    // is wrong; doc is then empty and error, when given, is one Chinese
    // sentence naming the file (and the part) and the fault.
    static bool Build(const QString& root, const QString& relativePath, CFormDoc& doc, QString* error = nullptr);

    // Template units (0.1 mm) per millimetre.
    static constexpr int kUnitsPerMillimetre = 10;
    // A description file larger than this is not read.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
    // How many descriptions a chain of bases may hold.
    static constexpr int kMaxBaseDepth = 8;
};
