// SPDX-License-Identifier: MIT
// The input-script reader (VELMORA_INPUT): text to a table of events sorted by pass.
#include "platform/Script.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"
#include "platform/RunFiles.h"

namespace {

// The loaded script: scriptEvents[0 .. scriptEventCount) sorted by pass, file order kept
// within a pass. The table is allocated by the loaders to hold every line of the text they are
// given (scriptCapacity events) and kept for the next load; written by the loaders only.
ScriptEvent* scriptEvents = nullptr;
int scriptEventCount = 0;
int scriptCapacity = 0;

// The lines about the run rather than an event; hasSeed 0 and autopilot -1 when absent.
struct ScriptRun {
    int32_t hasSeed;
    uint32_t seed;
    int32_t autopilot;
};
ScriptRun scriptRun = {0, 0, -1};

// The file LoadScriptFromSetting loaded last, to know it again unchanged; path empty when the
// table came from anywhere else. The identity is that of the file as it was read; count -1
// when the load failed (the fault has been told, and is not told again).
constexpr int maxRememberedPath = 4096;
struct LoadedFile {
    char path[maxRememberedPath];
    long long device;
    long long inode;
    long long size;
    long long modifiedSeconds;
    long long modifiedNanoseconds;
    int32_t count;
};
LoadedFile settingFile = {};

constexpr int maxTokensPerLine = 5;   // one more than a valid line has, to spot extras
constexpr long long maxScriptNumber = 2147483647LL;
constexpr long long maxSeed = 4294967295LL;
constexpr size_t firstReadBytes = 64u << 10;
constexpr char commentMark = '#';

struct KeyName {
    const char* name;
    int scanCode;
};

constexpr KeyName keyNames[] = {
    {"Esc", scanEsc},   {"Enter", scanEnter}, {"Up", scanUp}, {"Down", scanDown},
    {"Left", scanLeft}, {"Right", scanRight}, {"A", scanA},   {"Z", scanZ},
    {"N", scanN},       {"M", scanM},         {"D", scanD},   {"C", scanC},
};

bool SameIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (x != y) return false;
    }
    return *a == *b;
}

// Parses a whole token as a decimal integer in [low, high].
bool ParseWide(const char* token, long long low, long long high, long long* value)
{
    const char* p = token;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p == '\0') return false;
    long long magnitude = 0;
    for (; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > maxSeed + 1) return false;
    }
    long long number = negative ? -magnitude : magnitude;
    if (number < low || number > high) return false;
    *value = number;
    return true;
}

bool ParseNumber(const char* token, long long low, long long high, int32_t* value)
{
    long long number = 0;
    if (!ParseWide(token, low, high, &number)) return false;
    *value = static_cast<int32_t>(number);
    return true;
}

bool ParseKey(const char* token, int32_t* scanCode)
{
    int named = ScriptKeyCode(token);
    if (named >= 0) {
        *scanCode = named;
        return true;
    }
    return ParseNumber(token, 0, scanCodeCount - 1, scanCode);
}

// Splits line (modified in place) at blanks into at most maxTokensPerLine tokens; the comment
// is cut off first. Returns the token count.
int SplitLine(char* line, char* tokens[maxTokensPerLine])
{
    char* comment = std::strchr(line, commentMark);
    if (comment != nullptr) *comment = '\0';
    int count = 0;
    char* p = line;
    while (*p != '\0') {
        while (*p == ' ' || *p == '\t' || *p == '\r') *p++ = '\0';
        if (*p == '\0') break;
        if (count == maxTokensPerLine) return count + 1;
        tokens[count++] = p;
        while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r') ++p;
    }
    return count;
}

// Parses the tokens of one line into event. Returns null on success, else the reason.
const char* ParseEvent(char* tokens[], int count, ScriptEvent* event)
{
    *event = ScriptEvent{};
    if (count < 2) return "expected PASS EVENT ARGS";
    if (!ParseNumber(tokens[0], 0, maxScriptNumber, &event->pass)) return "bad pass number";
    const char* kind = tokens[1];
    int arguments = count - 2;
    if (SameIgnoringCase(kind, "down") || SameIgnoringCase(kind, "up")) {
        event->kind = SameIgnoringCase(kind, "down") ? scriptKeyDown : scriptKeyUp;
        if (arguments != 1) return "key events take one KEY";
        if (!ParseKey(tokens[2], &event->a)) return "unknown key (a name or a scan code 0..255)";
    } else if (SameIgnoringCase(kind, "mouse")) {
        event->kind = scriptMouse;
        if (arguments != 2) return "mouse takes DX DY";
        if (!ParseNumber(tokens[2], -maxScriptNumber, maxScriptNumber, &event->a) ||
            !ParseNumber(tokens[3], -maxScriptNumber, maxScriptNumber, &event->b)) {
            return "bad mouse motion";
        }
    } else if (SameIgnoringCase(kind, "activate")) {
        event->kind = scriptActivate;
        if (arguments != 1 || !ParseNumber(tokens[2], 0, 1, &event->a))
            return "activate takes 0 or 1";
    } else if (SameIgnoringCase(kind, "close")) {
        event->kind = scriptClose;
        if (arguments != 0) return "close takes no arguments";
    } else {
        return "unknown event (down, up, mouse, activate, close)";
    }
    return nullptr;
}

// A "seed N" or "autopilot 0|1" line. Returns null on success (or when the line is not one of
// them: *isRunLine 0), else the reason.
const char* ParseRunLine(char* tokens[], int count, int* isRunLine)
{
    bool seed = SameIgnoringCase(tokens[0], "seed");
    bool autopilot = SameIgnoringCase(tokens[0], "autopilot");
    *isRunLine = seed || autopilot ? 1 : 0;
    if (!*isRunLine) return nullptr;
    long long value = 0;
    if (seed) {
        if (count != 2 || !ParseWide(tokens[1], 0, maxSeed, &value))
            return "seed takes a number 0..4294967295";
        if (scriptRun.hasSeed) return "a second seed";
        scriptRun.hasSeed = 1;
        scriptRun.seed = static_cast<uint32_t>(value);
        return nullptr;
    }
    if (count != 2 || !ParseWide(tokens[1], 0, 1, &value)) return "autopilot takes 0 or 1";
    if (scriptRun.autopilot >= 0) return "a second autopilot line";
    scriptRun.autopilot = static_cast<int32_t>(value);
    return nullptr;
}

// Handles one line (number lineNumber, at most maxScriptLineLength characters, modified in
// place). The table has room for every line of the text.
void AddLine(char* line, int lineNumber, const char* sourceName)
{
    char* tokens[maxTokensPerLine];
    int count = SplitLine(line, tokens);
    if (count == 0) return;
    ScriptEvent event;
    int isRunLine = 0;
    const char* reason = count > maxTokensPerLine ? "too many arguments"
                                                  : ParseRunLine(tokens, count, &isRunLine);
    if (reason == nullptr && !isRunLine) reason = ParseEvent(tokens, count, &event);
    if (reason != nullptr) {
        std::fprintf(stderr, "%s:%d: %s; line skipped\n", sourceName, lineNumber, reason);
        return;
    }
    if (!isRunLine) scriptEvents[scriptEventCount++] = event;
}

// Makes room for events events. Returns false (the table then holds nothing) when the memory
// cannot hold them.
bool ReserveEvents(long long events, const char* sourceName)
{
    if (events <= scriptCapacity) return true;
    std::free(scriptEvents);
    scriptEvents = nullptr;
    scriptCapacity = 0;
    if (events <= INT_MAX)
        scriptEvents = static_cast<ScriptEvent*>(
            std::malloc(static_cast<size_t>(events) * sizeof(ScriptEvent)));
    if (scriptEvents == nullptr) {
        std::fprintf(stderr, "%s: not enough memory for %lld lines of input; no input loaded\n",
                     sourceName, events);
        return false;
    }
    scriptCapacity = static_cast<int>(events);
    return true;
}

// Reads the whole of file into a block from malloc; *length is its size. Null (with a message)
// when it cannot be read or is longer than the reader takes.
char* ReadWholeFile(std::FILE* file, const char* path, int* length)
{
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && status.st_size > INT_MAX) {
        std::fprintf(stderr, "input script %s: longer than %d bytes; not loaded\n", path, INT_MAX);
        return nullptr;
    }
    size_t capacity = firstReadBytes;
    size_t used = 0;
    char* text = static_cast<char*>(std::malloc(capacity));
    while (text != nullptr) {
        used += std::fread(text + used, 1, capacity - used, file);
        if (used < capacity || std::ferror(file) != 0) break;
        if (capacity > static_cast<size_t>(INT_MAX) / 2) {
            std::fprintf(stderr, "input script %s: longer than %d bytes; not loaded\n", path,
                         INT_MAX);
            std::free(text);
            return nullptr;
        }
        capacity *= 2;
        char* larger = static_cast<char*>(std::realloc(text, capacity));
        if (larger == nullptr) std::free(text);
        text = larger;
    }
    if (text == nullptr || std::ferror(file) != 0) {
        std::fprintf(stderr, "input script %s: cannot read file\n", path);
        std::free(text);
        return nullptr;
    }
    *length = static_cast<int>(used);
    return text;
}

bool SameFileAsLoaded(const char* path, const struct stat& status)
{
    return settingFile.path[0] != '\0' && std::strcmp(settingFile.path, path) == 0 &&
           settingFile.device == static_cast<long long>(status.st_dev) &&
           settingFile.inode == static_cast<long long>(status.st_ino) &&
           settingFile.size == static_cast<long long>(status.st_size) &&
           settingFile.modifiedSeconds == static_cast<long long>(status.st_mtim.tv_sec) &&
           settingFile.modifiedNanoseconds == static_cast<long long>(status.st_mtim.tv_nsec);
}

}   // namespace

int ScriptKeyCode(const char* name)
{
    if (name == nullptr) return -1;
    for (const KeyName& key : keyNames) {
        if (SameIgnoringCase(name, key.name)) return key.scanCode;
    }
    return -1;
}

const char* ScriptKeyName(int scanCode)
{
    for (const KeyName& key : keyNames) {
        if (key.scanCode == scanCode) return key.name;
    }
    return nullptr;
}

void ClearScript()
{
    ForgetRunInput();
    scriptEventCount = 0;
    scriptRun = ScriptRun{0, 0, -1};
    settingFile.path[0] = '\0';
}

int ScriptSeed(uint32_t* seed)
{
    if (!scriptRun.hasSeed) return 0;
    *seed = scriptRun.seed;
    return 1;
}

int ScriptAutopilot() { return scriptRun.autopilot; }

int LoadScriptFromMemory(const char* text, int length, const char* sourceName)
{
    ClearScript();
    if (sourceName == nullptr) sourceName = "input script";
    if (text == nullptr || length < 0) {
        text = "";
        length = 0;
    }
    long long lines = 1 + std::count(text, text + length, '\n');
    if (!ReserveEvents(lines, sourceName)) return -1;
    char line[maxScriptLineLength + 1];
    int lineNumber = 0;
    int position = 0;
    while (position < length) {
        ++lineNumber;
        int end = position;
        while (end < length && text[end] != '\n') ++end;
        int lineLength = end - position;
        if (lineLength > maxScriptLineLength) {
            std::fprintf(stderr, "%s:%d: line longer than %d characters; line skipped\n",
                         sourceName, lineNumber, maxScriptLineLength);
        } else if (std::memchr(text + position, '\0', lineLength) != nullptr) {
            std::fprintf(stderr, "%s:%d: NUL character; line skipped\n", sourceName, lineNumber);
        } else {
            std::memcpy(line, text + position, lineLength);
            line[lineLength] = '\0';
            AddLine(line, lineNumber, sourceName);
        }
        position = end + 1;
    }
    std::stable_sort(scriptEvents, scriptEvents + scriptEventCount,
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.pass < b.pass; });
    return scriptEventCount;
}

namespace {

// LoadScript, with the identity of the file as it was read in *status (zeroed when it could
// not be opened). The file must be a regular file: a FIFO would hold the game until a writer
// came, a device would never end.
int LoadScriptFile(const char* path, struct stat* status)
{
    ClearScript();
    *status = {};
    const char* reason = "cannot open file";
    const int descriptor = path != nullptr ? OpenRunInput(path, &reason) : -1;
    std::FILE* file = descriptor >= 0 ? fdopen(descriptor, "rb") : nullptr;
    if (file == nullptr) {
        if (descriptor >= 0) close(descriptor);
        std::fprintf(stderr, "input script %s: %s\n", path != nullptr ? path : "(none)", reason);
        return -1;
    }
    int length = 0;
    char* text = ReadWholeFile(file, path, &length);
    fstat(descriptor, status);
    int count = text != nullptr ? LoadScriptFromMemory(text, length, path) : -1;
    if (count >= 0) NoteRunInput(descriptor);
    std::fclose(file);
    std::free(text);
    return count;
}

}   // namespace

int LoadScript(const char* path)
{
    struct stat status;
    return LoadScriptFile(path, &status);
}

int LoadScriptFromSetting()
{
    const char* path = RunSetting("VELMORA_INPUT");
    if (path == nullptr || path[0] == '\0') return 0;
    const bool remembered = std::strcmp(settingFile.path, path) == 0;
    if (remembered && settingFile.count < 0) return -1;   // told already
    char joined[maxRunPathLength];
    const char* where = StartFolderPath(path, joined, sizeof joined);
    struct stat status = {};
    if (remembered && where != nullptr && ::stat(where, &status) == 0 &&
        SameFileAsLoaded(path, status)) {
        return settingFile.count;
    }
    int count = LoadScriptFile(path, &status);
    if (std::strlen(path) < sizeof settingFile.path) {
        std::strcpy(settingFile.path, path);
        settingFile.device = static_cast<long long>(status.st_dev);
        settingFile.inode = static_cast<long long>(status.st_ino);
        settingFile.size = static_cast<long long>(status.st_size);
        settingFile.modifiedSeconds = static_cast<long long>(status.st_mtim.tv_sec);
        settingFile.modifiedNanoseconds = static_cast<long long>(status.st_mtim.tv_nsec);
        settingFile.count = count;
    }
    return count;
}

const ScriptEvent* ScriptPassEvents(int32_t pass, int* count)
{
    auto byPass = [](const ScriptEvent& event, int32_t p) { return event.pass < p; };
    const ScriptEvent* end = scriptEvents + scriptEventCount;
    const ScriptEvent* first = std::lower_bound(static_cast<const ScriptEvent*>(scriptEvents), end,
                                                pass, byPass);
    const ScriptEvent* last = first;
    while (last != end && last->pass == pass) ++last;
    *count = static_cast<int>(last - first);
    return *count > 0 ? first : nullptr;
}

int ScriptEventsForPass(int32_t pass, ScriptEvent* out, int capacity)
{
    int count = 0;
    const ScriptEvent* events = ScriptPassEvents(pass, &count);
    int copied = std::min(count, std::max(capacity, 0));
    if (copied > 0) std::memcpy(out, events, sizeof(ScriptEvent) * copied);
    return copied;
}

int ScriptEventCount() { return scriptEventCount; }
