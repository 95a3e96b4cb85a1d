#pragma once
// The enciphered printer parameter files an installation may ship, and the
// unpacking of them into the plain printer.ini and defaultprinter.ini of the
// system folder.
//
// File image:
//   key length n        4 bytes, signed 32-bit little-endian
//   key text            n upper-case hexadecimal digits (layout below)
//   cipher blocks       a multiple of 2 x L bytes: L signed 16-bit
//                       little-endian values each
// Key text, as digit values:
//   2 digits            block length L = d0 + 16 x d1 (low digit first), 1 to 255
//   ceil(L / 4) digits  selection mask, most significant bit of each digit
//                       first; bit i selects position i (R selected)
//   R x (L - R + 1)     coefficients M[i][j], row by row and column by column,
//                       for the selected columns j where i == j or row i is
//                       not selected
//   L digits            vector V
//   L digits            vector W
// Deciphered, the blocks give a stream whose first 4 bytes are the plain
// length E (signed 32-bit little-endian), followed by the plain text.

#include <QByteArray>

#include <optional>
#include <vector>

// The cipher's two fixed functions:
//   f(w)    = kParamFMultiplier x w + kParamFAddend
//   g(z, v) = (z + kParamGAddend) / (v + kParamGDivisorAddend), truncated toward zero
inline constexpr int kParamFMultiplier = 3;
inline constexpr int kParamFAddend = 2;
inline constexpr int kParamGAddend = 3;
inline constexpr int kParamGDivisorAddend = 1;

inline constexpr int kParamMaxBlockLength = 255;

// Where the enciphered files lie, below the system folder.
inline constexpr const char* kPrintParameterFolder = "PrintParameter";
inline constexpr const char* kPrinterDatFile = "Printer.dat";
inline constexpr const char* kDefaultPrinterDatFile = "defaultPrinter.dat";

// A key of the cipher, with every digit as a number 0 to 15.
struct ParameterFileKey {
    int blockLength = 0;                  // L
    std::vector<bool> selected;           // L flags
    std::vector<int> coefficients;        // L x L, row i at i x L; only the pairs the key text carries count
    std::vector<int> v;                   // L digits
    std::vector<int> w;                   // L digits

    int Coefficient(int row, int column) const { return coefficients[size_t(row) * size_t(blockLength) + size_t(column)]; }
};

// The plain text of an enciphered file image, or nullopt when the image is
// not a well-formed file: too short, a negative key length or one beyond the
// file, a key text with a character that is not a digit 0-9/A-F, a block
// length of 0, a key shorter than its layout, a zero coefficient on the
// diagonal of a selected position, a cipher part that is not whole blocks,
// or a plain length that is negative or beyond the deciphered bytes.
std::optional<QByteArray> DecodeParameterFile(const QByteArray& image);

// The key text of a key: its digits in the layout above. Empty when the key
// is not valid (a length outside 1 to 255, vectors of the wrong size, a digit
// outside 0 to 15, a zero diagonal coefficient of a selected position).
QByteArray ParameterFileKeyText(const ParameterFileKey& key);

// The file image of plain under key, which DecodeParameterFile turns back
// into plain; the last block is filled up with zero bytes. Nullopt when the
// key is not valid or plain is too long for its length field.
std::optional<QByteArray> EncodeParameterFile(const QByteArray& plain, const ParameterFileKey& key);

// Creates the system folder's defaultprinter.ini and printer.ini from
// PrintParameter/defaultPrinter.dat and PrintParameter/Printer.dat where the
// plain files are missing. An existing plain file is never replaced.
// defaultPrinter.dat stays (it is created empty when missing); Printer.dat is
// deleted once printer.ini has been written from it, and kept when it does
// not decode or printer.ini cannot be written, so the installation's only
// copy is never lost. Nothing is reported.
void UnpackPrinterParams();
