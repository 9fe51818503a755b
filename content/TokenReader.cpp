// SPDX-License-Identifier: MIT
// Token reading shared by the content readers.
#include "content/TokenReader.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "platform/Platform.h"

TokenReader::~TokenReader() { CloseTokens(this); }

bool OpenTokens(TokenReader* reader, const char* gameName)
{
    CloseTokens(reader);
    reader->token[0] = '\0';
    reader->blockLength = 0;
    reader->blockPosition = 0;
    reader->fileEnded = false;
    reader->firstBlock = false;
    reader->file = OpenGameFile(gameName, "r");
    if (reader->file == nullptr) {
        std::printf("cannot open file\n");
        return false;
    }
    return true;
}

void CloseTokens(TokenReader* reader)
{
    if (reader->file != nullptr) {
        std::fclose(reader->file);
        reader->file = nullptr;
    }
}

bool RewindTokens(TokenReader* reader)
{
    if (reader->file == nullptr) {
        return false;
    }
    reader->token[0] = '\0';
    if (reader->firstBlock && reader->fileEnded) {
        reader->blockPosition = 0;   // the whole file is in the block
        return true;
    }
    reader->blockLength = 0;
    reader->blockPosition = 0;
    reader->fileEnded = false;
    reader->firstBlock = false;
    if (std::fseek(reader->file, 0, SEEK_SET) != 0) {
        CloseTokens(reader);
        return false;
    }
    return true;
}

namespace {

// The whitespace that separates tokens: that of isspace in the "C" locale.
bool IsBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the next block once the last one is used up. False at the end of the file (or on a
// read error).
bool FillBlock(TokenReader* reader)
{
    if (reader->fileEnded) {
        return false;
    }
    // Nothing has been read since the file was opened or rewound: this block starts the file.
    reader->firstBlock = reader->blockLength == 0 && reader->blockPosition == 0;
    const size_t got = std::fread(reader->block, 1, sizeof reader->block, reader->file);
    reader->blockLength = static_cast<int>(got);
    reader->blockPosition = 0;
    if (got < sizeof reader->block) {
        reader->fileEnded = true;
    }
    return got > 0;
}

}   // namespace

bool ReadToken(TokenReader* reader)
{
    reader->token[0] = '\0';
    if (reader->file == nullptr) {
        return false;
    }
    // Skip the blanks before the token.
    for (;;) {
        if (reader->blockPosition == reader->blockLength && !FillBlock(reader)) {
            return false;
        }
        const char* block = reader->block;
        int position = reader->blockPosition;
        const int end = reader->blockLength;
        while (position < end && IsBlank(static_cast<unsigned char>(block[position]))) {
            ++position;
        }
        reader->blockPosition = position;
        if (position < end) {
            break;
        }
    }
    // Take the token, up to the next blank or the end of the file.
    int length = 0;
    for (;;) {
        const char* start = reader->block + reader->blockPosition;
        const char* end = reader->block + reader->blockLength;
        const char* p = start;
        while (p < end && !IsBlank(static_cast<unsigned char>(*p))) {
            ++p;
        }
        const int taken = static_cast<int>(p - start);
        const int kept = taken < maxTokenLength - length ? taken : maxTokenLength - length;
        std::memcpy(reader->token + length, start, static_cast<size_t>(kept));
        length += kept;
        reader->blockPosition += taken;
        if (p < end || !FillBlock(reader)) {
            break;
        }
    }
    reader->token[length] = '\0';
    return true;
}

int TokenInt(const char* token)
{
    // Only a sign followed by a digit starts a number.
    const bool negative = token[0] == '-';
    const char* digits = (token[0] == '+' || token[0] == '-') ? token + 1 : token;
    if (!std::isdigit(static_cast<unsigned char>(digits[0]))) {
        return 0;
    }
    // Past this the value is out of the int range either way; it stops growing there.
    constexpr int64_t beyondRange = int64_t{INT_MAX} + 2;
    int64_t magnitude = 0;
    for (const char* p = digits; *p >= '0' && *p <= '9'; ++p) {
        if (magnitude < beyondRange) {
            magnitude = magnitude * 10 + (*p - '0');
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

namespace {

const char* SkipDigits(const char* p)
{
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        ++p;
    }
    return p;
}

// Powers of ten that a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int maxExactPower = 22;
constexpr int maxExactDigits = 15;   // any 15-digit integer is exact in a double

// The common case of the data files, by hand: a number of at most 15 significant digits, no
// exponent. Its digits as an integer and the power of ten to divide by are both exact, so the
// one division rounds correctly. False for anything else (the caller then uses from_chars,
// which is about three times slower on the game's meshes).
bool ExactDecimal(const char* text, size_t length, double* value)
{
    const char* p = text;
    const char* end = text + length;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) {
        ++p;
    }
    int64_t digits = 0;
    int significant = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    for (; p < end; ++p) {
        if (*p == '.') {
            inFraction = true;
            continue;
        }
        if (*p < '0' || *p > '9') {
            return false;   // an exponent
        }
        if (significant > 0 || *p != '0') {
            ++significant;
        }
        if (significant > maxExactDigits) {
            return false;
        }
        digits = digits * 10 + (*p - '0');
        fractionDigits += inFraction ? 1 : 0;
    }
    if (fractionDigits > maxExactPower) {
        return false;
    }
    const double magnitude = static_cast<double>(digits) / exactPowersOfTen[fractionDigits];
    *value = negative ? -magnitude : magnitude;
    return true;
}

// A conversion that overflowed or underflowed: what strtod gives, HUGE_VAL or zero with the
// number's sign. text is at most maxTokenLength characters, so its digits alone stay within a
// double's range (1e-255 .. 1e255): only its exponent takes it out, and the exponent's sign
// tells which way.
double OutOfRange(const char* text, const char* end)
{
    const bool negative = text[0] == '-';
    bool tiny = false;
    for (const char* p = text; p + 1 < end; ++p) {
        if (*p == 'e' || *p == 'E') tiny = p[1] == '-';
    }
    const double magnitude = tiny ? 0.0 : HUGE_VAL;
    return negative ? -magnitude : magnitude;
}

}   // namespace

double TokenReal(const char* token)
{
    // Find the longest prefix in decimal notation and convert only that, so the other forms
    // (inf, nan, hexadecimal) never apply.
    const char* p = token;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    const char* mantissa = p;
    p = SkipDigits(p);
    bool hasDigits = p != mantissa;
    if (*p == '.') {
        const char* fraction = p + 1;
        p = SkipDigits(fraction);
        hasDigits = hasDigits || p != fraction;
    }
    if (!hasDigits) {
        return 0.0;
    }
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-') {
            ++exponent;
        }
        const char* end = SkipDigits(exponent);
        if (end != exponent) {
            p = end;
        }
    }
    const size_t length = static_cast<size_t>(p - token);
    double value = 0.0;
    if (ExactDecimal(token, length, &value)) {
        return value;
    }
    // from_chars rounds as strtod does in the "C" locale, whatever the process's locale; it
    // takes no plus sign.
    const size_t kept = length < static_cast<size_t>(maxTokenLength) ? length : maxTokenLength;
    const char* end = token + kept;
    const char* first = token[0] == '+' ? token + 1 : token;
    const std::from_chars_result result = std::from_chars(first, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        return OutOfRange(first, result.ptr);
    }
    return value;
}

void ReportRefusal(const char* gameName, const char* format, ...)
{
    std::fprintf(stderr, "velmora: %s: ", gameName);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}
