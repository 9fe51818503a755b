// SPDX-License-Identifier: MIT
// Reading the game's text data files (level maps, waypoint graphs, meshes) as
// whitespace-separated tokens, and the refusal messages of their readers.
#pragma once

#include <cstdio>

constexpr int maxTokenLength = 255;   // characters kept of a token; the rest is skipped

// A data file opened by its game name and read token by token. The file closes when the
// reader goes out of scope, so every return path of a loader closes it.
struct TokenReader {
    std::FILE* file = nullptr;
    char token[maxTokenLength + 1] = {};   // the last token read; empty at the end of the file
    // The file is read in blocks; ReadToken takes its characters from here. A block holds any
    // of the game's own files whole, so reading one again (RewindTokens) reads nothing.
    char block[16384];
    int blockLength = 0;       // characters in block
    int blockPosition = 0;     // the next one to take
    bool fileEnded = false;    // the last block has been read
    bool firstBlock = false;   // block holds the file's start

    TokenReader() = default;
    TokenReader(const TokenReader&) = delete;
    TokenReader& operator=(const TokenReader&) = delete;
    ~TokenReader();
};

// Opens gameName ("levels\levelmap1.lvl") for reading. On failure writes "cannot open file"
// to standard output, as every reader does for a missing file, and returns false.
bool OpenTokens(TokenReader* reader, const char* gameName);
void CloseTokens(TokenReader* reader);
// Starts the open file over from its first token. False (and the reader closed) when the file
// cannot be read again.
bool RewindTokens(TokenReader* reader);

// Reads the next token into reader->token. Returns false at the end of the file, leaving the
// token empty. A token longer than maxTokenLength keeps its first maxTokenLength characters.
bool ReadToken(TokenReader* reader);

// A decimal integer from the start of a token: optional sign and digits, the rest ignored
// ("4," reads 4); 0 when the token does not begin with a number. Saturates at the int range.
int TokenInt(const char* token);
// A decimal real number from the start of a token (sign, digits, decimal point, exponent),
// the rest ignored; 0 when the token does not begin with a number. Only plain decimal notation
// is read: "inf", "nan" and hexadecimal forms read as 0.
double TokenReal(const char* token);

// Reads tokens until one matches keyword (case-sensitive), forgiving one leading double quote
// and up to two trailing characters of ! " , . : ; ? on the token. 0 if found, 1 if the file
// ended first.
int SkipToKeyword(TokenReader* reader, const char* keyword);

// Writes "velmora: <file>: <reason>" to standard error: why a data file was refused.
void ReportRefusal(const char* gameName, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
