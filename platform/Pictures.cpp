// SPDX-License-Identifier: MIT
// BMP pictures: reading a file into a Picture (rows top row first, each row as long as the file
// had it) and freeing it.
//
// Read: BITMAPINFOHEADER and its later versions, bottom-up and top-down, uncompressed 8-bit
// with a palette, 16-bit (5-5-5, or 5-6-5 / 5-5-5 colour masks; kept as RGB565) and 24-bit.
// Everything else is refused with a reason. Every offset and size in the file is checked
// against the buffer (or the file's length) before use. From a file, the rows are read straight
// into the picture; the result is the same as parsing the whole file in memory.
#include "platform/Pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Errors.h"
#include "platform/FileNames.h"

PictureLoadObserver pictureLoadObserver = nullptr;

namespace {

constexpr size_t fileHeaderBytes = 14;
constexpr size_t infoHeaderBytes = 40;         // BITMAPINFOHEADER; later versions are longer
constexpr size_t coreHeaderBytes = 12;         // the old OS/2 header, which we do not read
constexpr size_t maskBytes = 12;               // red, green and blue masks of BI_BITFIELDS
constexpr size_t paletteEntryBytes = 4;        // blue, green, red, unused
constexpr uint32_t compressionNone = 0;        // BI_RGB
constexpr uint32_t compressionBitFields = 3;   // BI_BITFIELDS
constexpr uint32_t rowAlignBits = 32;          // rows are padded to whole 32-bit words

constexpr uint32_t red565 = 0xF800, green565 = 0x07E0, blue565 = 0x001F;
constexpr uint32_t red555 = 0x7C00, green555 = 0x03E0, blue555 = 0x001F;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

// The header fields we use, checked.
struct BmpLayout {
    int32_t width;
    int32_t height;   // always positive here
    bool topDown;
    int bitsPerPixel;
    bool is565;   // 16-bit only: 5-6-5 rather than 5-5-5
    size_t rowBytes;
    size_t pixelOffset;
    size_t paletteOffset;    // 8-bit only
    uint32_t paletteCount;   // 8-bit only
};

PictureLoad Refuse(int code, const char* reason) { return PictureLoad{nullptr, code, reason}; }

// A file that could not be read whole or opened, by why.
PictureLoad RefuseUnread(ReadFileResult why)
{
    switch (why) {
        case readFileNotFound: return Refuse(platformErrorBitmapNotFound, "file not found");
        case readFileTooLarge: return Refuse(platformErrorBitmapTooLarge, "file over 80 MB");
        case readFileNotRegular: return Refuse(platformErrorFileOpen, "not a regular file");
        case readFileDenied: return Refuse(platformErrorFileOpen, "permission denied");
        default: return Refuse(platformErrorFileRead, "cannot read file");
    }
}

// Reads the 16-bit colour masks. Returns null and sets is565, or the reason for refusal.
// The masks stand right after the first 40 header bytes, inside a longer header or after it.
const char* ReadMasks16(const uint8_t* data, size_t size, uint32_t compression, bool* is565)
{
    *is565 = false;
    if (compression != compressionBitFields) return nullptr;
    size_t maskOffset = fileHeaderBytes + infoHeaderBytes;
    if (maskOffset + maskBytes > size) return "colour masks cut off";
    uint32_t red = ReadU32(data + maskOffset), green = ReadU32(data + maskOffset + 4),
             blue = ReadU32(data + maskOffset + 8);
    if (red == red565 && green == green565 && blue == blue565) {
        *is565 = true;
        return nullptr;
    }
    if (red == red555 && green == green555 && blue == blue555) return nullptr;
    return "16-bit colour masks other than 5-6-5 and 5-5-5";
}

// Checks the headers and fills layout. Returns {null, platformOk} when the file is readable.
PictureLoad ReadLayout(const uint8_t* data, size_t size, BmpLayout* layout)
{
    if (size < fileHeaderBytes + 4)
        return Refuse(platformErrorBitmapInvalid, "shorter than a BMP header");
    if (data[0] != 'B' || data[1] != 'M')
        return Refuse(platformErrorBitmapInvalid, "not a BMP file");
    size_t headerSize = ReadU32(data + fileHeaderBytes);
    if (headerSize == coreHeaderBytes)
        return Refuse(platformErrorBitmapUnsupported, "old OS/2 BMP header");
    if (headerSize < infoHeaderBytes)
        return Refuse(platformErrorBitmapInvalid, "unknown BMP header size");
    if (headerSize > size - fileHeaderBytes)
        return Refuse(platformErrorBitmapInvalid, "BMP header cut off");
    const uint8_t* info = data + fileHeaderBytes;
    int32_t width = ReadI32(info + 4), height = ReadI32(info + 8);
    int planes = ReadU16(info + 12), bits = ReadU16(info + 14);
    uint32_t compression = ReadU32(info + 16), colorsUsed = ReadU32(info + 32);
    if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1) {
        return Refuse(platformErrorBitmapInvalid, "bad width, height or plane count");
    }
    if (width > maxPictureDimension || height > maxPictureDimension ||
        -height > maxPictureDimension) {
        return Refuse(platformErrorBitmapTooLarge, "wider or taller than 16384 pixels");
    }
    if (bits != 8 && bits != 16 && bits != 24) {
        bool known = bits == 1 || bits == 4 || bits == 32;
        return Refuse(known ? platformErrorBitmapUnsupported : platformErrorBitmapInvalid,
                      known ? "only 8, 16 and 24 bits per pixel are read" : "bad bits per pixel");
    }
    if (compression != compressionNone && !(compression == compressionBitFields && bits == 16)) {
        return Refuse(platformErrorBitmapUnsupported, "compressed BMP");
    }
    *layout = BmpLayout{};
    layout->width = width;
    layout->topDown = height < 0;
    layout->height = height < 0 ? -height : height;
    layout->bitsPerPixel = bits;
    if (bits == 16) {
        const char* reason = ReadMasks16(data, size, compression, &layout->is565);
        if (reason != nullptr) return Refuse(platformErrorBitmapUnsupported, reason);
    }
    if (bits == 8) {
        if (colorsUsed > paletteSize)
            return Refuse(platformErrorBitmapInvalid, "more than 256 palette colours");
        layout->paletteCount = colorsUsed == 0 ? paletteSize : colorsUsed;
        layout->paletteOffset = fileHeaderBytes + headerSize;
        if (layout->paletteOffset + layout->paletteCount * paletteEntryBytes > size) {
            return Refuse(platformErrorBitmapInvalid, "palette cut off");
        }
    }
    layout->rowBytes = (static_cast<size_t>(width) * bits + rowAlignBits - 1) / rowAlignBits * 4;
    size_t pixelBytes = layout->rowBytes * static_cast<size_t>(layout->height);
    if (pixelBytes > maxPictureBytes)
        return Refuse(platformErrorBitmapTooLarge, "pixel data over 64 MB");
    layout->pixelOffset = ReadU32(data + 10);
    if (layout->pixelOffset > size || pixelBytes > size - layout->pixelOffset) {
        return Refuse(platformErrorBitmapInvalid, "pixel data cut off");
    }
    return PictureLoad{nullptr, platformOk, nullptr};
}

uint16_t Expand555To565(uint16_t pixel)
{
    uint16_t red = (pixel >> 10) & 0x1F, green = (pixel >> 5) & 0x1F, blue = pixel & 0x1F;
    return static_cast<uint16_t>((red << 11) | (((green << 1) | (green >> 4)) << 5) | blue);
}

// Copies the rows top row first, as the file stores them.
void CopyRows(const uint8_t* data, const BmpLayout& layout, uint8_t* pixels)
{
    for (int32_t row = 0; row < layout.height; ++row) {
        int32_t fileRow = layout.topDown ? row : layout.height - 1 - row;
        const uint8_t* source = data + layout.pixelOffset +
                                static_cast<size_t>(fileRow) * layout.rowBytes;
        std::memcpy(pixels + static_cast<size_t>(row) * layout.rowBytes, source, layout.rowBytes);
    }
}

// 16-bit pixels as the file stores them (little-endian, 5-5-5 or 5-6-5) become native RGB565.
void ConvertRows16(const BmpLayout& layout, uint8_t* pixels)
{
    for (int32_t row = 0; row < layout.height; ++row) {
        uint8_t* target = pixels + static_cast<size_t>(row) * layout.rowBytes;
        for (int32_t x = 0; x < layout.width; ++x) {
            uint16_t pixel = ReadU16(target + 2 * x);
            if (!layout.is565) pixel = Expand555To565(pixel);
            std::memcpy(target + 2 * x, &pixel, sizeof pixel);
        }
    }
}

void ReadPalette(const uint8_t* data, const BmpLayout& layout, Picture* picture)
{
    for (uint32_t i = 0; i < layout.paletteCount; ++i) {
        const uint8_t* entry = data + layout.paletteOffset + i * paletteEntryBytes;
        picture->palette[i] = PaletteEntry{entry[2], entry[1], entry[0], 0};
    }
}

// A picture with room for the layout's pixels, or null when memory cannot be had.
Picture* NewPicture(const BmpLayout& layout)
{
    Picture* picture = static_cast<Picture*>(std::calloc(1, sizeof(Picture)));
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(layout.rowBytes * layout.height));
    if (picture == nullptr || pixels == nullptr) {
        std::free(picture);
        std::free(pixels);
        return nullptr;
    }
    picture->width = layout.width;
    picture->height = layout.height;
    picture->bitsPerPixel = layout.bitsPerPixel;
    picture->rowBytes = static_cast<int32_t>(layout.rowBytes);
    picture->pixels = pixels;
    return picture;
}

// What follows the pixel rows: native 16-bit pixels and the palette (header holds it).
void FinishPicture(const uint8_t* header, const BmpLayout& layout, int loadPalette,
                   Picture* picture)
{
    if (layout.bitsPerPixel == 16) ConvertRows16(layout, picture->pixels);
    if (layout.bitsPerPixel == 8) {
        ReadPalette(header, layout, picture);
        picture->hasPalette = loadPalette != 0 ? 1 : 0;
    }
}

// ---- Reading from the file ----------------------------------------------------------------
//
// Pictures are the bulk of the start-up's reading. The headers and palette come first, into a
// small buffer; the rows then go from the file straight to their place in the picture, so the
// pixels are copied once and no buffer holds the whole file.

constexpr size_t headBytes = 4096;   // holds the headers and palette of every ordinary BMP
constexpr int rowsPerRead = 256;     // rows gathered by one read (well under IOV_MAX)

// Reads the rows top row first. False when the file gives fewer bytes than its size promised.
bool ReadRows(int file, const BmpLayout& layout, uint8_t* pixels)
{
    iovec rows[rowsPerRead];
    for (int32_t first = 0; first < layout.height; first += rowsPerRead) {
        const int count = layout.height - first < rowsPerRead ? layout.height - first : rowsPerRead;
        for (int i = 0; i < count; ++i) {
            const int32_t fileRow = first + i;
            const int32_t row = layout.topDown ? fileRow : layout.height - 1 - fileRow;
            rows[i] = iovec{pixels + static_cast<size_t>(row) * layout.rowBytes, layout.rowBytes};
        }
        const off_t offset = static_cast<off_t>(layout.pixelOffset +
                                                static_cast<size_t>(first) * layout.rowBytes);
        const ssize_t wanted = static_cast<ssize_t>(static_cast<size_t>(count) * layout.rowBytes);
        ssize_t got;
        do {
            got = preadv(file, rows, count, offset);
        } while (got < 0 && errno == EINTR);
        if (got != wanted) return false;
    }
    return true;
}

// The bytes of the file that ReadLayout looks at when the file is longer than them: headers,
// colour masks and a full palette.
size_t HeaderExtent(const uint8_t* head)
{
    return fileHeaderBytes + ReadU32(head + fileHeaderBytes) + maskBytes +
           paletteSize * paletteEntryBytes;
}

// Loads an open regular file of size bytes.
PictureLoad LoadPictureFromFile(int file, size_t size, int loadPalette)
{
    uint8_t head[headBytes];
    const size_t headSize = size < headBytes ? size : headBytes;
    if (pread(file, head, headSize, 0) != static_cast<ssize_t>(headSize)) {
        return Refuse(platformErrorFileRead, "cannot read file");
    }
    // A short file is all in the head; so are the headers of all but odd ones, which are read whole.
    if (size <= headBytes) return LoadPictureFromMemory(head, size, loadPalette);
    if (HeaderExtent(head) > headBytes) return PictureLoad{nullptr, platformOk, nullptr};
    BmpLayout layout;
    PictureLoad checked = ReadLayout(head, size, &layout);
    if (checked.errorCode != platformOk) return checked;
    Picture* picture = NewPicture(layout);
    if (picture == nullptr)
        return Refuse(platformErrorOutOfMemory, "not enough memory for the pixels");
    if (!ReadRows(file, layout, picture->pixels)) {
        FreePicture(picture);
        return Refuse(platformErrorFileRead, "cannot read file");
    }
    FinishPicture(head, layout, loadPalette, picture);
    return PictureLoad{picture, platformOk, nullptr};
}

// The whole file into memory, then parsed: for what LoadPictureFromFile does not take.
PictureLoad LoadPictureWhole(const char* fileName, int loadPalette)
{
    uint8_t* data = nullptr;
    size_t size = 0;
    ReadFileResult read = ReadGameFile(fileName, maxPictureFileBytes, &data, &size);
    PictureLoad load{nullptr, platformOk, nullptr};
    if (read != readFileOk) {
        load = RefuseUnread(read);
    } else {
        load = LoadPictureFromMemory(data, size, loadPalette);
    }
    std::free(data);
    return load;
}

// Loads a regular file through LoadPictureFromFile. Returns {null, platformOk} for a file that
// must be read whole instead (odd headers). Only regular files are opened: a directory, a FIFO
// or a device is refused, without waiting on it.
PictureLoad LoadPictureDirect(const char* fileName, int loadPalette)
{
    char path[maxGamePathLength];
    if (!MapFileName(fileName, path, sizeof path))
        return Refuse(platformErrorBitmapNotFound, "file not found");
    ReadFileResult opened = readFileOk;
    const int file = OpenRegularFile(path, &opened);
    if (file < 0) return RefuseUnread(opened);
    struct stat status;
    PictureLoad load = Refuse(platformErrorFileRead, "cannot read file");
    if (fstat(file, &status) == 0) {
        const size_t size = static_cast<size_t>(status.st_size);
        load = size > maxPictureFileBytes ? Refuse(platformErrorBitmapTooLarge, "file over 80 MB")
                                          : LoadPictureFromFile(file, size, loadPalette);
    }
    close(file);
    return load;
}

}   // namespace

PictureLoad LoadPictureFromMemory(const uint8_t* data, size_t size, int loadPalette)
{
    if (data == nullptr) return Refuse(platformErrorBitmapInvalid, "no data");
    BmpLayout layout;
    PictureLoad checked = ReadLayout(data, size, &layout);
    if (checked.errorCode != platformOk) return checked;
    Picture* picture = NewPicture(layout);
    if (picture == nullptr)
        return Refuse(platformErrorOutOfMemory, "not enough memory for the pixels");
    CopyRows(data, layout, picture->pixels);
    FinishPicture(data, layout, loadPalette, picture);
    return PictureLoad{picture, platformOk, nullptr};
}

Picture* LoadPicture(const char* fileName, int loadPalette)
{
    PictureLoad load = LoadPictureDirect(fileName, loadPalette);
    if (load.picture == nullptr && load.errorCode == platformOk)
        load = LoadPictureWhole(fileName, loadPalette);
    if (load.picture == nullptr) {
        SetLastError(load.errorCode);
        // A missing picture is the game's to report; a broken one is a content fault worth a line.
        if (load.errorCode != platformErrorBitmapNotFound) {
            std::fprintf(stderr, "%s: %s\n", fileName != nullptr ? fileName : "(null)",
                         load.reason);
        }
    }
    if (pictureLoadObserver != nullptr) pictureLoadObserver(fileName, load.picture);
    return load.picture;
}

void FreePicture(Picture* picture)
{
    if (picture == nullptr) return;
    std::free(picture->pixels);
    std::free(picture);
}
