// SPDX-License-Identifier: MIT
// Best times between games (see BestTimes.h).
//
// A record file, all numbers little-endian:
//   the text "VELMORA BEST TIME 1\n" (20 bytes)
//   digest of the level's map file and the vehicle's row (8 bytes)
//   level, vehicle, time in passes, poses of the path (4 bytes each)
//   the poses: segment, origin segment (4 bytes each), x, y, z, heading, pitch, roll
//   (IEEE doubles, 8 bytes each)
//   digest of every byte before it (8 bytes)
#include "app/BestTimes.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Features.h"
#include "platform/Platform.h"
#include "sim/Player.h"
#include "sim/RaceStanding.h"

namespace {

// Keeps the best time for each level and vehicle in memory, backed by small binary files that also
// carry the driven path. LoadBestTimes digests the content and fills the slots from disk; it has
// to run before times are offered, because both reading and writing a record use the slot's
// digest. OfferWinningTime builds a record in the shared byte buffer and replaces the file, and
// ReadBestPath reads the file again to get the poses. A separate list gathers the current game's
// times from BeginGameTimes to EndGameTimes, which prints them.
constexpr char recordMagic[] = "VELMORA BEST TIME 1\n";
// Leaves out the string's terminating zero, which is not stored in the file, so the text takes 20
// bytes.
constexpr size_t magicSize = sizeof recordMagic - 1;
// 20 + 8 + 16 = 44 bytes. With 56 bytes per pose and the closing digest, a record of two poses is
// 44 + 112 + 8 = 164 bytes long.
constexpr size_t headerSize = magicSize + 8 + 4 * 4;
constexpr size_t poseSize = 4 + 4 + 6 * 8;
constexpr size_t digestSize = 8;
constexpr size_t maxRecordBytes = headerSize + maxGhostPoses * poseSize + digestSize;
constexpr size_t pathCapacity = 4096;
constexpr uint64_t fnvOffset = 14695981039346656037ull;
constexpr uint64_t fnvPrime = 1099511628211ull;
constexpr const char* dataFolderName = "velmora";
constexpr const char* defaultDataHome = ".local/share";
constexpr mode_t folderMode = 0755;
constexpr mode_t fileMode = 0644;

// The record being read or written; one at a time, never per pass.
uint8_t recordBytes[maxRecordBytes];

struct BestTimeSlot {
    uint64_t contentDigest;   // of this game's level map and vehicle row
    int32_t passes;           // the best time on file, or noBestTime
    int32_t reported;         // 1 once a fault of its file has been reported
};
// Indexed by level - 1 and vehicle, as levels count from 1 and vehicles from 0. Check ValidSlot
// before indexing.
BestTimeSlot slots[bestTimeLevels][bestTimeVehicles];

// The times of the game being played, printed at its end.
struct GameTimes {
    // 1 from BeginGameTimes to EndGameTimes when best times are kept; while it is 0, notes are
    // dropped and nothing is printed.
    int32_t playing;
    int32_t vehicle;
    // Entries used in the three arrays below, which run in step: index i is the same win in each.
    int32_t count;
    int32_t level[bestTimeLevels];
    int32_t passes[bestTimeLevels];
    int32_t newBest[bestTimeLevels];
};
GameTimes gameTimes = {};

bool ValidSlot(int level, int vehicle)
{
    return level >= 1 && level <= bestTimeLevels && vehicle >= 0 && vehicle < bestTimeVehicles;
}

// The 64-bit FNV-1a hash. The running value goes in and comes out, so data fed in chunks gives the
// same digest as in one piece; start a new digest from fnvOffset.
uint64_t Digest(uint64_t digest, const uint8_t* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i) digest = (digest ^ bytes[i]) * fnvPrime;
    return digest;
}

// The level's map file as it lies in the data folder, and the vehicle's row: what the time
// was driven on. A missing map digests as empty.
uint64_t ContentDigest(int level, int vehicle)
{
    char name[64];
    std::snprintf(name, sizeof name, "levels\\levelmap%d.lvl", level);
    uint64_t digest = fnvOffset;
    if (std::FILE* file = OpenGameFile(name, "rb")) {
        uint8_t chunk[4096];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            digest = Digest(digest, chunk, got);
        std::fclose(file);
    }
    const VehicleParams& row = vehicleTable[vehicle];
    // These three values are the part of the row that counts: changing one of them for a vehicle
    // makes its existing records count as foreign content.
    const float values[] = {row.maxSpeed, row.initialHealth, row.agility};
    for (float value : values) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int b = 0; b < 4; ++b) {
            // Taken from the low byte up by shifting, so the digest does not depend on the
            // machine's own byte order.
            const uint8_t byte = static_cast<uint8_t>(bits >> (8 * b));
            digest = Digest(digest, &byte, 1);
        }
    }
    return digest;
}

// Writes the low bytes of value, lowest first: 300 in 4 bytes becomes 2C 01 00 00 in hexadecimal.
void PutNumber(uint8_t* at, uint64_t value, int bytes)
{
    for (int b = 0; b < bytes; ++b) at[b] = static_cast<uint8_t>(value >> (8 * b));
}

uint64_t GetNumber(const uint8_t* at, int bytes)
{
    uint64_t value = 0;
    // Each byte is widened to 64 bits before the shift; as a plain int it could not be shifted by
    // 32 or more.
    for (int b = 0; b < bytes; ++b) value |= uint64_t{at[b]} << (8 * b);
    return value;
}

void PutDouble(uint8_t* at, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutNumber(at, bits, 8);
}

double GetDouble(const uint8_t* at)
{
    uint64_t bits = GetNumber(at, 8);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The 32 bits are taken as signed, so FF FF FF FF reads as -1 and the range checks on counts and
// times can catch it.
int32_t GetInt(const uint8_t* at) { return static_cast<int32_t>(GetNumber(at, 4)); }

// HOME, else the password database's home folder.
const char* HomeFolder()
{
    const char* home = std::getenv("HOME");
    // A relative HOME is passed over, since the folder would then depend on where the game was
    // started.
    if (home != nullptr && home[0] == '/') return home;
    const struct passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/' ? user->pw_dir
                                                                                : nullptr;
}

// What a record's bytes say: the time, or why they are not a record of this level, vehicle
// and content (null when they are).
struct RecordReading {
    // Null also when there was no file to read, so a caller of ReadRecord has to look at passes as
    // well.
    const char* fault;
    int32_t passes;
    int32_t poseCount;
};

// Checks run from the outside in: length and opening text, then the digest, then the sizes, then
// whether the record belongs to this slot. On a fault, passes and poseCount may already hold the
// file's values, and ReadRecord clears them.
RecordReading ReadRecordBytes(const uint8_t* bytes, size_t size, int level, int vehicle,
                              uint64_t contentDigest)
{
    RecordReading reading = {nullptr, noBestTime, 0};
    // The length test comes first, so that the comparison and the fixed header reads below stay
    // inside the bytes read.
    if (size < headerSize + digestSize || std::memcmp(bytes, recordMagic, magicSize) != 0) {
        reading.fault = "not a best time record";
        return reading;
    }
    const size_t body = size - digestSize;
    if (GetNumber(bytes + body, 8) != Digest(fnvOffset, bytes, body)) {
        reading.fault = "damaged (its digest does not match)";
        return reading;
    }
    const uint8_t* at = bytes + magicSize;
    const uint64_t digest = GetNumber(at, 8);
    // Offsets count from the end of the opening text: digest at 0, level at 8, vehicle at 12,
    // passes at 16, pose count at 20. BuildRecord writes the same layout, so change both together.
    const int32_t fileLevel = GetInt(at + 8), fileVehicle = GetInt(at + 12);
    reading.passes = GetInt(at + 16);
    reading.poseCount = GetInt(at + 20);
    // The count's range is checked before it is multiplied, as a negative one would turn into a
    // huge size. The length must then match exactly: two poses need a body of 44 + 112 = 156
    // bytes.
    if (reading.poseCount < 0 || reading.poseCount > maxGhostPoses || reading.passes <= 0 ||
        body != headerSize + static_cast<size_t>(reading.poseCount) * poseSize) {
        reading.fault = "damaged (its sizes do not add up)";
    } else if (fileLevel != level || fileVehicle != vehicle || digest != contentDigest) {
        reading.fault = "made with other levels or vehicles";
    }
    return reading;
}

// Kept apart from -1, a failed read, and from 0, an empty file, which ReadRecordBytes then rejects
// as too short.
constexpr long noFile = -2;

// Reads a whole file into recordBytes. Returns its size, noFile when there is none, -1 with
// *fault set when it cannot be read as a record file.
long ReadWholeFile(const char* path, const char** fault)
{
    *fault = nullptr;
    // O_NONBLOCK keeps the open from hanging on a named pipe of this name; the file type test
    // below then turns the pipe away.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // A missing file is the normal case before a first win, so it is no fault and nothing is
    // reported.
    if (fd < 0 && errno == ENOENT) return noFile;
    struct stat info {};
    // When the open failed, fstat is skipped and errno still holds the reason for that failure.
    if (fd < 0 || ::fstat(fd, &info) != 0) *fault = std::strerror(errno);
    else if (!S_ISREG(info.st_mode)) *fault = "not a regular file";
    else if (static_cast<size_t>(info.st_size) > maxRecordBytes) *fault = "too large for a record";
    long size = 0;
    while (*fault == nullptr) {
        // Asks for no more than the room left, so a file that grows after the size check cannot
        // overrun the buffer. With the buffer full the request is for 0 bytes, which returns 0 and
        // ends the loop.
        ssize_t got = ::read(fd, recordBytes + size, maxRecordBytes - static_cast<size_t>(size));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) *fault = std::strerror(errno);
        if (got <= 0) break;
        size += got;
    }
    if (fd >= 0) ::close(fd);
    return *fault != nullptr ? -1 : size;
}

// Reports a file that is not a usable record, once, and moves it aside to FILE.bad.
void SetAside(BestTimeSlot* slot, const char* path, const char* fault)
{
    // A slot whose fault has been reported is left alone until a new record is written for it or
    // ForgetBestTimes runs.
    if (slot->reported != 0) return;
    slot->reported = 1;
    char aside[pathCapacity + 8];
    std::snprintf(aside, sizeof aside, "%s.bad", path);
    if (std::rename(path, aside) == 0) {
        std::fprintf(stderr, "velmora: best time %s: %s; kept aside as %s\n", path, fault, aside);
        return;
    }
    std::fprintf(stderr, "velmora: best time %s: %s; not used (cannot move it aside: %s)\n", path,
                 fault, std::strerror(errno));
}

// Reads the record of a level and vehicle into recordBytes. Returns its reading; a fault has
// been reported and the file set aside.
RecordReading ReadRecord(int level, int vehicle)
{
    // Returned unchanged when the path cannot be built or there is no file: no fault, and
    // noBestTime as the time.
    RecordReading reading = {nullptr, noBestTime, 0};
    char path[pathCapacity];
    if (!BestTimeFile(level, vehicle, path, sizeof path)) return reading;
    BestTimeSlot* slot = &slots[level - 1][vehicle];
    const char* fault = nullptr;
    long size = ReadWholeFile(path, &fault);
    if (size == noFile) return reading;
    if (size < 0) {
        SetAside(slot, path, fault);
        return reading;
    }
    reading = ReadRecordBytes(recordBytes, static_cast<size_t>(size), level, vehicle,
                              slot->contentDigest);
    if (reading.fault != nullptr) {
        SetAside(slot, path, reading.fault);
        // Clears what was parsed before the fault was found, so LoadBestTimes can take passes
        // without looking at fault.
        reading.passes = noBestTime;
        reading.poseCount = 0;
    }
    return reading;
}

// Makes the folder and the folders above it that are missing.
bool MakeFolders(char* path)
{
    // Cuts the path at each slash in turn and makes that part: for /home/a/velmora it tries /home,
    // then /home/a. Starting one past the front keeps the leading slash from leaving an empty
    // name.
    for (char* at = path + 1; *at != '\0'; ++at) {
        if (*at != '/') continue;
        *at = '\0';
        // A folder that is already there counts as made. On failure errno is left for WriteRecord
        // to report.
        const bool made = ::mkdir(path, folderMode) == 0 || errno == EEXIST;
        *at = '/';
        if (!made) return false;
    }
    // The last folder has no slash after it, so the loop does not reach it.
    return ::mkdir(path, folderMode) == 0 || errno == EEXIST;
}

// Fills recordBytes, overwriting any record read before, and returns the length to write.
size_t BuildRecord(int level, int vehicle, int32_t passes, const GhostPath& path)
{
    // Without poses the time is stored with an empty path; a path longer than maxGhostPoses keeps
    // its first poses.
    const int32_t count = path.poses == nullptr        ? 0
                          : path.count < maxGhostPoses ? path.count
                                                       : maxGhostPoses;
    std::memcpy(recordBytes, recordMagic, magicSize);
    uint8_t* at = recordBytes + magicSize;
    PutNumber(at, slots[level - 1][vehicle].contentDigest, 8);
    PutNumber(at + 8, static_cast<uint32_t>(level), 4);
    PutNumber(at + 12, static_cast<uint32_t>(vehicle), 4);
    PutNumber(at + 16, static_cast<uint32_t>(passes), 4);
    PutNumber(at + 20, static_cast<uint32_t>(count), 4);
    at = recordBytes + headerSize;
    for (int32_t i = 0; i < count; ++i, at += poseSize) {
        const GhostPose& pose = path.poses[i];
        PutNumber(at, static_cast<uint32_t>(pose.segment), 4);
        PutNumber(at + 4, static_cast<uint32_t>(pose.originSegment), 4);
        const double values[] = {pose.position.x, pose.position.y, pose.position.z,
                                 pose.heading,    pose.pitch,      pose.roll};
        for (int k = 0; k < 6; ++k) PutDouble(at + 8 + 8 * k, values[k]);
    }
    const size_t body = static_cast<size_t>(at - recordBytes);
    // Put in last, because it covers every byte before it, the header's pose count included.
    PutNumber(at, Digest(fnvOffset, recordBytes, body), 8);
    return body + digestSize;
}

// Writes size bytes of recordBytes to a temporary file beside path and renames it over path.
const char* WriteAtomically(const char* path, size_t size)
{
    char temporary[pathCapacity + 8];
    // Placed in the same folder, and so on the same file system, where a rename can replace the
    // old file in one step.
    std::snprintf(temporary, sizeof temporary, "%s.new", path);
    int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, fileMode);
    if (fd < 0) return std::strerror(errno);
    size_t written = 0;
    const char* fault = nullptr;
    while (fault == nullptr && written < size) {
        // A write may take fewer bytes than asked, so the loop goes on from where the last one
        // stopped.
        ssize_t put = ::write(fd, recordBytes + written, size - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) fault = put < 0 ? std::strerror(errno) : "nothing written";
        else written += static_cast<size_t>(put);
    }
    // The data is forced to disk before the rename; otherwise a crash could leave the record's
    // name on a file with incomplete contents.
    if (fault == nullptr && ::fsync(fd) != 0) fault = std::strerror(errno);
    // The close runs whatever happened before, and its own error is kept only if there was no
    // earlier one.
    if (::close(fd) != 0 && fault == nullptr) fault = std::strerror(errno);
    if (fault == nullptr && std::rename(temporary, path) != 0) fault = std::strerror(errno);
    if (fault != nullptr) ::unlink(temporary);
    return fault;
}

bool WriteRecord(int level, int vehicle, int32_t passes, const GhostPath& path)
{
    char folder[pathCapacity];
    char file[pathCapacity];
    // Two separate buffers, since MakeFolders cuts and restores the folder's text in place while
    // the file's path is needed afterwards.
    if (!BestTimesFolder(folder, sizeof folder) || !BestTimeFile(level, vehicle, file, sizeof file))
        return false;
    const char* fault = MakeFolders(folder) ? nullptr : std::strerror(errno);
    if (fault == nullptr) fault = WriteAtomically(file, BuildRecord(level, vehicle, passes, path));
    if (fault != nullptr) {
        std::fprintf(stderr, "velmora: best time %s: cannot write it: %s\n", file, fault);
        return false;
    }
    return true;
}

void PrintTime(const char* label, int32_t passes)
{
    char text[raceTimeTextSize];
    FormatRaceTime(passes, text);
    std::fprintf(stderr, "%s%s", label, text);
}

}   // namespace

bool KeepingBestTimes() { return gameFeatures.raceHud != 0 || gameFeatures.bestTimes != 0; }

bool BestTimesFolder(char* out, size_t outSize)
{
    if (outSize == 0) return false;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* below = "";
    if (dataHome == nullptr || dataHome[0] != '/') {   // a relative value is not valid
        dataHome = HomeFolder();
        below = defaultDataHome;
    }
    int length = dataHome == nullptr ? -1
                                     : std::snprintf(out, outSize, "%s/%s%s%s", dataHome, below,
                                                     below[0] != '\0' ? "/" : "", dataFolderName);
    // snprintf returns the length the full text needs, so a value of outSize or more means the
    // path was cut short.
    if (length < 0 || static_cast<size_t>(length) >= outSize) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool BestTimeFile(int level, int vehicle, char* out, size_t outSize)
{
    char folder[pathCapacity];
    if (!ValidSlot(level, vehicle) || !BestTimesFolder(folder, sizeof folder)) return false;
    int length = std::snprintf(out, outSize, "%s/level%d-vehicle%d.best", folder, level, vehicle);
    return length > 0 && static_cast<size_t>(length) < outSize;
}

void LoadBestTimes()
{
    ForgetBestTimes();
    if (!KeepingBestTimes()) return;
    for (int level = 1; level <= bestTimeLevels; ++level) {
        for (int vehicle = 0; vehicle < bestTimeVehicles; ++vehicle) {
            BestTimeSlot& slot = slots[level - 1][vehicle];
            // Must come before ReadRecord, which compares the file's digest with this one; in the
            // other order good records would be set aside as foreign.
            slot.contentDigest = ContentDigest(level, vehicle);
            slot.passes = ReadRecord(level, vehicle).passes;
        }
    }
}

int32_t BestTime(int level, int vehicle)
{
    if (!KeepingBestTimes() || !ValidSlot(level, vehicle)) return noBestTime;
    return slots[level - 1][vehicle].passes;
}

bool OfferWinningTime(int level, int vehicle, int32_t passes, const GhostPath& path)
{
    if (!KeepingBestTimes() || !ValidSlot(level, vehicle) || passes <= 0) return false;
    BestTimeSlot& slot = slots[level - 1][vehicle];
    // An equal time does not replace the old one: with 1500 passes on file, 1500 is turned down
    // and 1499 is written.
    if (slot.passes != noBestTime && slot.passes <= passes) return false;
    if (!WriteRecord(level, vehicle, passes, path)) return false;
    // The slot changes only after the file is written, so when writing fails the old best stands
    // and the win is not counted as a new best.
    slot.passes = passes;
    slot.reported = 0;   // the file is good again; a later fault is news
    return true;
}

bool ReadBestPath(int level, int vehicle, GhostPath* path)
{
    if (path == nullptr) return false;
    path->count = 0;
    // With no time in the slot the file is not opened at all.
    if (!KeepingBestTimes() || !ValidSlot(level, vehicle) || path->poses == nullptr ||
        slots[level - 1][vehicle].passes == noBestTime) {
        return false;
    }
    // The slots hold times but no poses, so the file is read and checked afresh. The poses are
    // copied out at once, as the next read or write reuses recordBytes.
    RecordReading reading = ReadRecord(level, vehicle);
    if (reading.fault != nullptr || reading.passes == noBestTime) return false;
    const uint8_t* at = recordBytes + headerSize;
    for (int32_t i = 0; i < reading.poseCount; ++i, at += poseSize) {
        // The caller's buffer needs room for maxGhostPoses poses, the most that ReadRecordBytes
        // lets through.
        GhostPose& pose = path->poses[i];
        pose.segment = GetInt(at);
        pose.originSegment = GetInt(at + 4);
        pose.position = {GetDouble(at + 8), GetDouble(at + 16), GetDouble(at + 24)};
        pose.heading = GetDouble(at + 32);
        pose.pitch = GetDouble(at + 40);
        pose.roll = GetDouble(at + 48);
    }
    path->count = reading.poseCount;
    // A record without poses is still a valid time, but it has no path to show, so the answer is
    // false.
    return path->count > 0;
}

void BeginGameTimes(int vehicle)
{
    gameTimes = {};
    // Decided once per game: BeginGameTimes fixes whether this game's wins are noted and printed.
    gameTimes.playing = KeepingBestTimes() ? 1 : 0;
    gameTimes.vehicle = vehicle;
}

void NoteGameTime(int level, int32_t passes, bool newBest)
{
    // Wins beyond the arrays' bestTimeLevels entries are dropped.
    if (gameTimes.playing == 0 || gameTimes.count >= bestTimeLevels) return;
    gameTimes.level[gameTimes.count] = level;
    gameTimes.passes[gameTimes.count] = passes;
    gameTimes.newBest[gameTimes.count] = newBest ? 1 : 0;
    ++gameTimes.count;
}

void EndGameTimes()
{
    if (gameTimes.playing == 0) return;
    // Cleared first, so a second call for the same game prints nothing.
    gameTimes.playing = 0;
    // Vehicles count from 0 in the code and from 1 in the printed text.
    std::fprintf(stderr, "velmora: this game's times, vehicle %d:%s\n", gameTimes.vehicle + 1,
                 gameTimes.count == 0 ? " no level won" : "");
    for (int i = 0; i < gameTimes.count; ++i) {
        const int level = gameTimes.level[i];
        std::fprintf(stderr, "  level %d  ", level);
        PrintTime("", gameTimes.passes[i]);
        if (gameTimes.newBest[i] != 0) {
            std::fprintf(stderr, "  new best\n");
            continue;
        }
        // Looked up now, not when the level was won, so it shows the best as it stands at the
        // game's end.
        PrintTime("  best ", BestTime(level, gameTimes.vehicle));
        std::fprintf(stderr, "\n");
    }
}

void ForgetBestTimes()
{
    for (auto& level : slots) {
        // Clears the content digests too, so LoadBestTimes has to run again before records are
        // read or written.
        for (BestTimeSlot& slot : level) slot = {0, noBestTime, 0};
    }
    gameTimes = {};
}
