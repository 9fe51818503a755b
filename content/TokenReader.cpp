// Token reading shared by the content readers.
#include "content/TokenReader.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>

#include "platform/Platform.h"

TokenReader::~TokenReader()
{
    CloseTokens(this);
}

bool OpenTokens(TokenReader* reader, const char* gameName)
{
    CloseTokens(reader);
    reader->token[0] = '\0';
    reader->blockLength = 0;
    reader->blockPosition = 0;
    reader->fileEnded = false;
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

namespace {

// The whitespace that separates tokens: that of isspace in the "C" locale.
bool IsBlank(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads the next block once the last one is used up. False at the end of the file (or on a
// read error).
bool FillBlock(TokenReader* reader)
{
    if (reader->fileEnded) {
        return false;
    }
    const size_t got = std::fread(reader->block, 1, sizeof reader->block, reader->file);
    reader->blockLength = static_cast<int>(got);
    reader->blockPosition = 0;
    if (got < sizeof reader->block) {
        reader->fileEnded = true;
    }
    return got > 0;
}

}  // namespace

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
        const char* block = reader->block;
        int position = reader->blockPosition;
        const int end = reader->blockLength;
        while (position < end) {
            const char c = block[position];
            if (IsBlank(static_cast<unsigned char>(c))) {
                break;
            }
            if (length < maxTokenLength) {
                reader->token[length++] = c;
            }
            ++position;
        }
        reader->blockPosition = position;
        if (position < end || !FillBlock(reader)) {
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

}  // namespace

double TokenReal(const char* token)
{
    // Find the longest prefix in decimal notation and convert only that, so strtod's other
    // forms (inf, nan, hexadecimal) never apply.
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
    char number[maxTokenLength + 1];
    size_t length = static_cast<size_t>(p - token);
    if (length > static_cast<size_t>(maxTokenLength)) {
        length = maxTokenLength;
    }
    for (size_t i = 0; i < length; ++i) {
        number[i] = token[i];
    }
    number[length] = '\0';
    return std::strtod(number, nullptr);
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
