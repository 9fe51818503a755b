// The input-script reader (VELMORA_INPUT): text to a fixed table of events sorted by pass.
#include "platform/Script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"

namespace {

// The loaded script: scriptEvents[0 .. scriptEventCount) sorted by pass, file order kept
// within a pass. Written by the loaders only.
ScriptEvent scriptEvents[maxScriptEvents];
int scriptEventCount = 0;

constexpr int maxTokensPerLine = 5;          // one more than a valid line has, to spot extras
constexpr long long maxScriptNumber = 2147483647LL;
constexpr size_t maxScriptFileBytes = 16u << 20;
constexpr char commentMark = '#';

struct KeyName {
    const char* name;
    int scanCode;
};

constexpr KeyName keyNames[] = {
    {"Esc", scanEsc}, {"Enter", scanEnter}, {"Up", scanUp},       {"Down", scanDown},
    {"Left", scanLeft}, {"Right", scanRight}, {"A", scanA},       {"Z", scanZ},
    {"N", scanN},     {"M", scanM},         {"D", scanD},         {"C", scanC},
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
bool ParseNumber(const char* token, long long low, long long high, int32_t* value)
{
    const char* p = token;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (*p == '\0') return false;
    long long magnitude = 0;
    for (; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return false;
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > maxScriptNumber + 1) return false;
    }
    long long number = negative ? -magnitude : magnitude;
    if (number < low || number > high) return false;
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
        if (arguments != 1 || !ParseNumber(tokens[2], 0, 1, &event->a)) return "activate takes 0 or 1";
    } else if (SameIgnoringCase(kind, "close")) {
        event->kind = scriptClose;
        if (arguments != 0) return "close takes no arguments";
    } else {
        return "unknown event (down, up, mouse, activate, close)";
    }
    return nullptr;
}

// Handles one line (number lineNumber, at most maxScriptLineLength characters, modified in
// place). Returns false once the table is full and the line held an event.
bool AddLine(char* line, int lineNumber, const char* sourceName)
{
    char* tokens[maxTokensPerLine];
    int count = SplitLine(line, tokens);
    if (count == 0) return true;
    ScriptEvent event;
    const char* reason = count > maxTokensPerLine ? "too many arguments" : ParseEvent(tokens, count, &event);
    if (reason != nullptr) {
        std::fprintf(stderr, "%s:%d: %s; line skipped\n", sourceName, lineNumber, reason);
        return true;
    }
    if (scriptEventCount == maxScriptEvents) {
        std::fprintf(stderr, "%s:%d: more than %d events; this line and the rest are dropped\n",
                     sourceName, lineNumber, maxScriptEvents);
        return false;
    }
    scriptEvents[scriptEventCount++] = event;
    return true;
}

}  // namespace

int ScriptKeyCode(const char* name)
{
    if (name == nullptr) return -1;
    for (const KeyName& key : keyNames) {
        if (SameIgnoringCase(name, key.name)) return key.scanCode;
    }
    return -1;
}

void ClearScript() { scriptEventCount = 0; }

int LoadScriptFromMemory(const char* text, int length, const char* sourceName)
{
    ClearScript();
    if (sourceName == nullptr) sourceName = "input script";
    char line[maxScriptLineLength + 1];
    int lineNumber = 0;
    int position = 0;
    while (text != nullptr && position < length) {
        ++lineNumber;
        int end = position;
        while (end < length && text[end] != '\n') ++end;
        int lineLength = end - position;
        bool keepGoing = true;
        if (lineLength > maxScriptLineLength) {
            std::fprintf(stderr, "%s:%d: line longer than %d characters; line skipped\n",
                         sourceName, lineNumber, maxScriptLineLength);
        } else if (std::memchr(text + position, '\0', lineLength) != nullptr) {
            std::fprintf(stderr, "%s:%d: NUL character; line skipped\n", sourceName, lineNumber);
        } else {
            std::memcpy(line, text + position, lineLength);
            line[lineLength] = '\0';
            keepGoing = AddLine(line, lineNumber, sourceName);
        }
        if (!keepGoing) break;
        position = end + 1;
    }
    std::stable_sort(scriptEvents, scriptEvents + scriptEventCount,
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.pass < b.pass; });
    return scriptEventCount;
}

int LoadScript(const char* path)
{
    ClearScript();
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        std::fprintf(stderr, "input script %s: cannot open file\n", path != nullptr ? path : "(none)");
        return -1;
    }
    char* text = static_cast<char*>(std::malloc(maxScriptFileBytes));
    size_t length = text != nullptr ? std::fread(text, 1, maxScriptFileBytes, file) : 0;
    bool tooLong = length == maxScriptFileBytes && std::fgetc(file) != EOF;
    bool failed = text == nullptr || std::ferror(file) != 0;
    std::fclose(file);
    int count = -1;
    if (failed) {
        std::fprintf(stderr, "input script %s: cannot read file\n", path);
    } else {
        if (tooLong) std::fprintf(stderr, "input script %s: longer than %zu bytes; the rest is ignored\n", path, maxScriptFileBytes);
        count = LoadScriptFromMemory(text, static_cast<int>(length), path);
    }
    std::free(text);
    return count;
}

int LoadScriptFromSetting()
{
    const char* path = RunSetting("VELMORA_INPUT");
    if (path == nullptr || path[0] == '\0') return 0;
    return LoadScript(path);
}

const ScriptEvent* ScriptPassEvents(int32_t pass, int* count)
{
    auto byPass = [](const ScriptEvent& event, int32_t p) { return event.pass < p; };
    const ScriptEvent* end = scriptEvents + scriptEventCount;
    const ScriptEvent* first = std::lower_bound(static_cast<const ScriptEvent*>(scriptEvents), end, pass, byPass);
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
