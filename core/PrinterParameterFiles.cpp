#include "core/PrinterParameterFiles.h"

#include "core/PrinterSettings.h"
#include "platform/Folders.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

constexpr int kLengthFieldBytes = 4;
constexpr int kValueBytes = 2;       // one cipher value, signed 16-bit
constexpr int kDigitsPerMask = 4;    // mask bits per key digit
constexpr int kMaxDigit = 15;
constexpr int kByteValues = 256;

const QString kAllocationFailure = QStringLiteral("File operation error !");
const QString kAllocationFailureCaption = QStringLiteral("Error Message");

qint32 ReadLe32(const QByteArray& bytes, qsizetype at)
{
    const auto b = [&](qsizetype i) { return std::uint32_t(std::uint8_t(bytes[at + i])); };
    return qint32(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
}

void AppendLe32(QByteArray& bytes, qint32 value)
{
    const auto u = std::uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((u >> shift) & 0xFF));
}

void AppendLe16(QByteArray& bytes, std::int16_t value)
{
    const auto u = std::uint16_t(value);
    bytes.append(char(u & 0xFF));
    bytes.append(char(u >> 8));
}

int F(int w) { return kParamFMultiplier * w + kParamFAddend; }

int G(int z, int v) { return (z + kParamGAddend) / (v + kParamGDivisorAddend); }

// The sum over the selected positions k, in order, of y[k] x M[j][k], the
// terms added and subtracted in turn starting with an addition.
template <typename Value>
int AlternatingSum(const ParameterFileKey& key, const std::vector<Value>& y, int j)
{
    int s = 0;
    bool add = true;
    for (int k = 0; k < key.blockLength; ++k) {
        if (!key.selected[size_t(k)])
            continue;
        const int term = int(y[size_t(k)]) * key.Coefficient(j, k);
        s += add ? term : -term;
        add = !add;
    }
    return s;
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char DigitChar(int value) { return "0123456789ABCDEF"[value]; }

int MaskDigits(int blockLength) { return (blockLength + kDigitsPerMask - 1) / kDigitsPerMask; }

// Whether the key text carries M[row][column].
bool CarriesCoefficient(const ParameterFileKey& key, int row, int column)
{
    return key.selected[size_t(column)] && (row == column || !key.selected[size_t(row)]);
}

bool IsValidKey(const ParameterFileKey& key)
{
    const int L = key.blockLength;
    if (L < 1 || L > kParamMaxBlockLength)
        return false;
    const auto n = size_t(L);
    if (key.selected.size() != n || key.coefficients.size() != n * n || key.v.size() != n || key.w.size() != n)
        return false;
    const auto isDigit = [](int d) { return d >= 0 && d <= kMaxDigit; };
    for (int i = 0; i < L; ++i) {
        if (!isDigit(key.v[size_t(i)]) || !isDigit(key.w[size_t(i)]))
            return false;
        for (int j = 0; j < L; ++j) {
            if (CarriesCoefficient(key, i, j) && !isDigit(key.Coefficient(i, j)))
                return false;
        }
        if (key.selected[size_t(i)] && key.Coefficient(i, i) == 0)
            return false;
    }
    return true;
}

// The key read from its text, or nullopt when the text breaks the layout.
std::optional<ParameterFileKey> ParseKey(const char* text, qsizetype length)
{
    std::vector<int> digits(static_cast<size_t>(length));
    for (qsizetype i = 0; i < length; ++i) {
        const int d = DigitValue(text[i]);
        if (d < 0)
            return std::nullopt;
        digits[size_t(i)] = d;
    }
    size_t pos = 0;
    const auto take = [&](size_t count) -> const int* {
        if (digits.size() - pos < count)
            return nullptr;
        const int* at = digits.data() + pos;
        pos += count;
        return at;
    };

    const int* head = take(2);
    if (!head)
        return std::nullopt;
    ParameterFileKey key;
    key.blockLength = head[0] + 16 * head[1];
    const int L = key.blockLength;
    if (L == 0)
        return std::nullopt;
    const auto n = size_t(L);

    const int* mask = take(size_t(MaskDigits(L)));
    if (!mask)
        return std::nullopt;
    key.selected.resize(n);
    int selectedCount = 0;
    for (int i = 0; i < L; ++i) {
        const int bit = kDigitsPerMask - 1 - i % kDigitsPerMask;
        key.selected[size_t(i)] = ((mask[i / kDigitsPerMask] >> bit) & 1) != 0;
        selectedCount += key.selected[size_t(i)] ? 1 : 0;
    }

    const int* m = take(size_t(selectedCount) * size_t(L - selectedCount + 1));
    if (!m)
        return std::nullopt;
    key.coefficients.assign(n * n, 0);
    for (int i = 0; i < L; ++i) {
        for (int j = 0; j < L; ++j) {
            if (CarriesCoefficient(key, i, j))
                key.coefficients[size_t(i) * n + size_t(j)] = *m++;
        }
    }

    const int* v = take(n);
    const int* w = v ? take(n) : nullptr;
    if (!w)
        return std::nullopt;
    key.v.assign(v, v + L);
    key.w.assign(w, w + L);

    for (int i = 0; i < L; ++i) {
        if (key.selected[size_t(i)] && key.Coefficient(i, i) == 0)
            return std::nullopt;
    }
    return key;
}

// Each block's values deciphered into the bytes of the plain stream.
void DecipherBlocks(const ParameterFileKey& key, const char* cipher, qsizetype blocks, char* out)
{
    const int L = key.blockLength;
    std::vector<int> x(static_cast<size_t>(L));
    std::vector<std::int16_t> y(static_cast<size_t>(L));
    for (qsizetype b = 0; b < blocks; ++b) {
        for (int i = 0; i < L; ++i) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(cipher) + (b * L + i) * kValueBytes;
            x[size_t(i)] = std::int16_t(std::uint16_t(p[0] | (p[1] << 8)));
        }
        for (int i = 0; i < L; ++i) {
            if (key.selected[size_t(i)])
                y[size_t(i)] = std::int16_t((x[size_t(i)] - F(key.w[size_t(i)]) * key.v[size_t(i)]) / key.Coefficient(i, i));
        }
        for (int j = 0; j < L; ++j) {
            if (key.selected[size_t(j)])
                continue;
            const int s = AlternatingSum(key, y, j);
            y[size_t(j)] = std::int16_t(G(x[size_t(j)] - std::abs(s), key.v[size_t(j)]));
        }
        for (int i = 0; i < L; ++i)
            *out++ = char(y[size_t(i)] & 0xFF);
    }
}

std::optional<QByteArray> Decode(const QByteArray& image)
{
    if (image.size() < kLengthFieldBytes)
        return std::nullopt;
    const qint32 keyLength = ReadLe32(image, 0);
    if (keyLength < 0 || qint64(keyLength) + kLengthFieldBytes > image.size())
        return std::nullopt;
    const std::optional<ParameterFileKey> key = ParseKey(image.constData() + kLengthFieldBytes, keyLength);
    if (!key)
        return std::nullopt;

    const qsizetype cipherStart = kLengthFieldBytes + keyLength;
    const qsizetype cipherBytes = image.size() - cipherStart;
    const qsizetype blockBytes = qsizetype(key->blockLength) * kValueBytes;
    if (cipherBytes % blockBytes != 0)
        return std::nullopt;
    const qsizetype blocks = cipherBytes / blockBytes;

    QByteArray stream(blocks * key->blockLength, Qt::Uninitialized);
    DecipherBlocks(*key, image.constData() + cipherStart, blocks, stream.data());

    if (stream.size() < kLengthFieldBytes)
        return std::nullopt;
    const qint32 plainLength = ReadLe32(stream, 0);
    if (plainLength < 0 || qint64(plainLength) + kLengthFieldBytes > stream.size())
        return std::nullopt;
    return stream.mid(kLengthFieldBytes, plainLength);
}

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Writes a plain file that does not exist yet, atomically.
bool WriteNewFile(const QString& path, const QByteArray& bytes)
{
    if (QFileInfo::exists(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

std::optional<QByteArray> DecodeParameterFile(const QByteArray& image)
{
    try {
        return Decode(image);
    } catch (const std::bad_alloc&) {
        ShowMessage(kAllocationFailure, kAllocationFailureCaption, MB_OKCANCEL);
        return std::nullopt;
    }
}

QByteArray ParameterFileKeyText(const ParameterFileKey& key)
{
    if (!IsValidKey(key))
        return {};
    const int L = key.blockLength;
    QByteArray text;
    text.append(DigitChar(L % 16));
    text.append(DigitChar(L / 16));
    for (int d = 0; d < MaskDigits(L); ++d) {
        int digit = 0;
        for (int bit = 0; bit < kDigitsPerMask; ++bit) {
            const int i = d * kDigitsPerMask + bit;
            if (i < L && key.selected[size_t(i)])
                digit |= 1 << (kDigitsPerMask - 1 - bit);
        }
        text.append(DigitChar(digit));
    }
    for (int i = 0; i < L; ++i) {
        for (int j = 0; j < L; ++j) {
            if (CarriesCoefficient(key, i, j))
                text.append(DigitChar(key.Coefficient(i, j)));
        }
    }
    for (int value : key.v)
        text.append(DigitChar(value));
    for (int value : key.w)
        text.append(DigitChar(value));
    return text;
}

std::optional<QByteArray> EncodeParameterFile(const QByteArray& plain, const ParameterFileKey& key)
{
    const QByteArray keyText = ParameterFileKeyText(key);
    if (keyText.isEmpty() || plain.size() > std::numeric_limits<qint32>::max() - kLengthFieldBytes)
        return std::nullopt;
    const int L = key.blockLength;

    QByteArray stream;
    AppendLe32(stream, qint32(plain.size()));
    stream.append(plain);
    stream.append(QByteArray((L - stream.size() % L) % L, '\0'));

    QByteArray image;
    AppendLe32(image, qint32(keyText.size()));
    image.append(keyText);
    std::vector<int> y(static_cast<size_t>(L));
    for (qsizetype start = 0; start < stream.size(); start += L) {
        for (int i = 0; i < L; ++i)
            y[size_t(i)] = std::uint8_t(stream[start + i]);
        std::vector<std::int16_t> x(static_cast<size_t>(L));
        // A selected position carries its byte times its diagonal coefficient, shifted by f(W) x V.
        for (int i = 0; i < L; ++i) {
            if (key.selected[size_t(i)])
                x[size_t(i)] = std::int16_t(y[size_t(i)] * key.Coefficient(i, i) + F(key.w[size_t(i)]) * key.v[size_t(i)]);
        }
        // Any other position: the value whose quotient by D = V + addend, after taking |s| off,
        // is its byte modulo 256. x is chosen in [0, 256 D), which always fits 16 bits.
        for (int j = 0; j < L; ++j) {
            if (key.selected[size_t(j)])
                continue;
            const int s = AlternatingSum(key, y, j);
            const int divisor = key.v[size_t(j)] + kParamGDivisorAddend;
            const int period = kByteValues * divisor;
            const int wanted = y[size_t(j)] * divisor - kParamGAddend + std::abs(s);
            x[size_t(j)] = std::int16_t(((wanted % period) + period) % period);
        }
        for (std::int16_t value : x)
            AppendLe16(image, value);
    }
    return image;
}

void UnpackPrinterParams()
{
    const QString folder = SystemFolder() + '/' + QLatin1String(kPrintParameterFolder);

    if (!QFileInfo::exists(DefaultPrinterIniPath())) {
        QDir().mkpath(folder);
        const QString dat = folder + '/' + QLatin1String(kDefaultPrinterDatFile);
        if (!QFileInfo::exists(dat))
            WriteNewFile(dat, QByteArray());
        const std::optional<QByteArray> image = ReadWholeFile(dat);
        if (image && !image->isEmpty()) {
            if (const std::optional<QByteArray> plain = DecodeParameterFile(*image))
                WriteNewFile(DefaultPrinterIniPath(), *plain);
        }
    }

    if (!QFileInfo::exists(PrinterIniPath())) {
        QDir().mkpath(folder);
        const QString dat = folder + '/' + QLatin1String(kPrinterDatFile);
        if (!QFileInfo::exists(dat))
            return;
        const std::optional<QByteArray> image = ReadWholeFile(dat);
        if (!image)
            return;
        const std::optional<QByteArray> plain = DecodeParameterFile(*image);
        if (plain && WriteNewFile(PrinterIniPath(), *plain))
            QFile::remove(dat);
    }
}
