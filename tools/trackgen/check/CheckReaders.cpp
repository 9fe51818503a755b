// SPDX-License-Identifier: MIT
#include "tools/trackgen/check/CheckReaders.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace trackcheck {

namespace {

// Whitespace-separated tokens of a file, each at most 255 characters as the game reads them.
struct Tokens {
    std::vector<std::string> list;
    // Position of the next unread token. Setting it back to 0 rewinds the file without opening it
    // again, which ReadMesh does between its two passes.
    size_t next = 0;
    bool Open(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        // A token longer than 255 characters keeps its first 255; the rest is dropped, not handed
        // out as a further token.
        std::string token;
        while (in >> token) list.push_back(token.substr(0, 255));
        return true;
    }
    bool AtEnd() const { return next >= list.size(); }
    // Past the end this gives an empty string, which TokenInt turns into 0. A loop that waits for
    // -1 would therefore never stop by itself, so such loops also test AtEnd.
    std::string Read() { return AtEnd() ? std::string() : list[next++]; }
};

// Integers and reals are read from the start of a token; trailing characters are ignored.
long TokenInt(const std::string& t) { return std::strtol(t.c_str(), nullptr, 10); }
double TokenReal(const std::string& t) { return std::strtod(t.c_str(), nullptr); }

// SkipToKeyword as the mesh reader does it: one leading double quote and up to two trailing punctuation
// characters are dropped from each token before comparing.
bool SkipToKeyword(Tokens& tokens, const std::string& keyword)
{
    // A start value that differs from the keywords searched for, so that at least one token is
    // read before a match can be reported.
    std::string buffer = "LEER";
    while (!tokens.AtEnd() && buffer != keyword) {
        buffer = tokens.Read();
        if (!buffer.empty() && buffer[0] == '"') buffer.erase(0, 1);
        // Two rounds, so a token such as Coordinate3", still matches Coordinate3, while a third
        // trailing mark would stay and prevent the match.
        for (int k = 0; k < 2; ++k)
            if (!buffer.empty() && std::strchr("!\",.:;?", buffer.back())) buffer.pop_back();
    }
    // Compares the buffer instead of asking AtEnd, because the keyword may be the very last token.
    return buffer == keyword;
}

// Only the first character counts, so a bracket with something attached, such as "],", also ends a
// list.
bool Closes(const std::string& t) { return !t.empty() && t[0] == ']'; }

// First pass: counts points and faces without storing them. Its results other than 0 are the error
// codes that ReadMesh returns unchanged.
int CountPass(Tokens& tokens, int* pointCount, int* faceCount)
{
    if (!SkipToKeyword(tokens, "Coordinate3") || !SkipToKeyword(tokens, "[")) return 2;
    *pointCount = 0;
    // t holds the x of a point; the body reads past y and z and fetches the next x. The bracket is
    // looked for in x position only, so if the number of coordinates is not a multiple of three,
    // it is consumed as a y or z and the scan runs on.
    for (std::string t = tokens.Read(); !Closes(t) && !tokens.AtEnd(); ++*pointCount) {
        tokens.Read();
        tokens.Read();
        t = tokens.Read();
    }
    if (!SkipToKeyword(tokens, "coordIndex")) return 1;
    tokens.Read();
    *faceCount = 0;
    // A face is the run of tokens up to -1: "0, 1, 2, -1, 2, 3, 0, -1 ]" counts 2. Inside a face a
    // bracket is no end, since it reads as the number 0.
    for (std::string t = tokens.Read(); !Closes(t) && !tokens.AtEnd(); ++*faceCount) {
        while (TokenInt(t) != -1 && !tokens.AtEnd()) t = tokens.Read();
        t = tokens.Read();
    }
    return 0;
}

}   // namespace

// The mesh must come in empty, because the sizes of its lists are compared with the counts of the
// first pass. After an error it keeps what was read up to then.
int ReadMesh(const std::string& path, CheckMesh* mesh)
{
    Tokens tokens;
    if (!tokens.Open(path)) return 1;
    int pointCount = 0, faceCount = 0;
    const int counted = CountPass(tokens, &pointCount, &faceCount);
    if (counted != 0) return counted;
    tokens.next = 0;
    // The results can be ignored here: the first pass has already found both keywords in these
    // same tokens.
    SkipToKeyword(tokens, "Coordinate3");
    SkipToKeyword(tokens, "[");
    std::string t = tokens.Read();
    while (!Closes(t) && int(mesh->points.size()) < pointCount) {
        // Declarators are evaluated from left to right, so y is read before z. As arguments of one
        // function call, the reads would have no fixed order.
        const double x = TokenReal(t), y = TokenReal(tokens.Read()), z = TokenReal(tokens.Read());
        mesh->points.push_back({x, y, z});
        t = tokens.Read();
    }
    if (int(mesh->points.size()) != pointCount || !Closes(t)) return 2;
    if (!SkipToKeyword(tokens, "coordIndex")) return 1;
    tokens.Read();
    t = tokens.Read();
    while (!Closes(t) && int(mesh->faces.size()) < faceCount) {
        std::vector<int> face;
        while (TokenInt(t) != -1 && !tokens.AtEnd()) {
            face.push_back(int(TokenInt(t)));
            t = tokens.Read();
        }
        // The corner limit is tested before the index range, so a face that breaks both rules
        // gives 10, not -1.
        if (face.size() > 8) return 10;
        for (int index : face)
            if (index < 0 || index >= pointCount) return -1;
        mesh->faces.push_back(face);
        t = tokens.Read();
    }
    // A file that breaks off within the face list ends here: both passes count the same faces, but
    // the last token is no closing bracket.
    if (int(mesh->faces.size()) != faceCount || !Closes(t)) return 5;
    return 0;
}

// The node list must come in empty, since its size is compared with the count at the head of the
// file. Reading stops at the first fault.
std::string ReadGraph(const std::string& path, std::vector<CheckNode>* nodes)
{
    Tokens tokens;
    if (!tokens.Open(path)) return "cannot open";
    const long count = TokenInt(tokens.Read());
    for (long code = TokenInt(tokens.Read()); code != -1; code = TokenInt(tokens.Read())) {
        // Also reports a code that is the last token of the file, as no -1 can follow it.
        if (tokens.AtEnd()) return "node list without -1";
        if (code < 1 || code > 512) return "node code " + std::to_string(code) + " out of range";
        // DecodeNodeCode: remainder 0 counts as 32.
        long r = code % 32;
        // Code 64 is the last of row 2: with r = 32 it gives column 16 (x = 300), whereas
        // remainder 0 would give column 0 (x = -340).
        if (r == 0) r = 32;
        // Two successive codes share a cell, the odd one at height 20 and the even one at 60. Code
        // 34: r = 2, column 1, row 2, so x = -300, z = -260, y = 60. Codes 1 to 512 fill columns
        // and rows 1 to 16.
        const int col = int((r + 1) / 2), row = int((code - 1) / 32 + 1);
        nodes->push_back({40 * col - 340, 40 * row - 340, code % 2 == 0 ? 60 : 20, {}});
    }
    if (long(nodes->size()) != count) return "node count differs from the node list";
    for (CheckNode& node : *nodes) {
        if (tokens.AtEnd()) return "link lists end early";
        tokens.Read();   // the skipped token
        for (long code = TokenInt(tokens.Read()); code != -1; code = TokenInt(tokens.Read())) {
            if (tokens.AtEnd()) return "link list without -1";
            if (code < 1 || code > 16) return "link code " + std::to_string(code) + " out of range";
            node.linkCodes.push_back(int(code));
        }
        if (node.linkCodes.size() > 15) return "more than 15 links";
    }
    if (!tokens.AtEnd()) return "tokens after the last link list";
    return "";
}

// The code must be from 1 to 16, the range ReadGraph accepts; 0 would index before the table.
void LinkTarget(const CheckNode& from, int linkCode, int* x, int* z, int* y)
{
    static const int steps[8][2] = {{-40, 40}, {0, 40},    {40, 40}, {-40, 0},
                                    {40, 0},   {-40, -40}, {0, -40}, {40, -40}};
    // Codes 9 to 16 repeat the steps of 1 to 8 but lead to the upper height. Code 10 gives k = 1,
    // a step of 40 along z, and y = 60. The height comes from the code alone, not from the
    // starting node.
    const int k = (linkCode - 1) % 8;
    *x = from.x + steps[k][0];
    *z = from.z + steps[k][1];
    *y = linkCode > 8 ? 60 : 20;
}

std::string ReadLevel(const std::string& path, std::vector<CheckEntry>* entries)
{
    Tokens tokens;
    if (!tokens.Open(path)) return "cannot open";
    for (;;) {
        if (tokens.AtEnd()) return "no terminator -1";
        const long direction = TokenInt(tokens.Read());
        // Only a -1 in direction position ends the list; as a piece code it is stored like another
        // value. Neither number is checked for its range here.
        if (direction == -1) break;
        if (tokens.AtEnd()) return "an entry without a piece code";
        entries->push_back({int(direction), int(TokenInt(tokens.Read()))});
    }
    if (!tokens.AtEnd()) return "tokens after the terminator";
    return "";
}

}   // namespace trackcheck
