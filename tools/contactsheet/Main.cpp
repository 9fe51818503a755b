// SPDX-License-Identifier: MIT
// velmora-contactsheet DATA_DIR OUT.png [--full]: draws every track piece, the gate beam and the four
// vehicles with the game's own readers and renderer, on the recording platform (no window),
// and tiles the views into one labelled PNG for people to look at: at half size, or with --full
// at the 640 x 480 the game draws.
//
// Exits 1 when the content cannot be loaded, a view drew nothing but sky, a view lost polygons
// to a full renderer table, or the PNG cannot be written; the views at fault are named.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/Drawing.h"
#include "content/MeshCatalogue.h"
#include "platform/Platform.h"
#include "render/Pipeline.h"
#include "render/RaceFrame.h"
#include "tools/contactsheet/Sheet.h"
#include "tools/contactsheet/Views.h"

namespace {

using namespace contactsheet;

const char* const texturePictureName = "bitmaps\\Choosetex.bmp";   // tiles and the 8-bit palette

// The renderer's state as the race has it: view constants, meshes, working buffers, and the
// race's texture tiles. Returns the texture picture (for its palette), or null on failure.
Picture* LoadRaceContent()
{
    SetViewConstants(cellViewWidth, cellViewHeight);
    int failures = LoadCatalogueMeshes();
    if (failures != 0) {
        std::fprintf(stderr, "velmora-contactsheet: %d meshes could not be loaded\n", failures);
        return nullptr;
    }
    Picture* textures = LoadPicture(texturePictureName, 1);
    if (textures == nullptr || textures->hasPalette == 0) {
        std::fprintf(stderr, "velmora-contactsheet: %s cannot be loaded with its palette\n",
                     texturePictureName);
        return nullptr;
    }
    SetRenderSources(nullptr, textures);
    AllocateWorkBuffers();
    return textures;
}

// Draws every view into its cell. Returns the labels of the views at fault, with the reason.
std::vector<std::string> DrawSheet(RgbImage* sheet, const std::vector<CellView>& views,
                                   const Picture* textures)
{
    static uint8_t viewPixels[cellViewWidth * cellViewHeight];
    DrawingSurface surface{cellViewWidth, cellViewHeight, 8, cellViewWidth, viewPixels, {}};
    std::vector<std::string> faults;
    for (size_t i = 0; i < views.size(); ++i) {
        CellResult result = DrawCell(views[i], &surface);
        PlaceCell(sheet, static_cast<int>(i), viewPixels, surface.rowBytes, textures->palette);
        LabelCell(sheet, static_cast<int>(i), views[i].label);
        if (result.drawnPixels == 0) {
            faults.push_back(views[i].label + ": nothing drawn, only sky");
        }
        if (result.droppedPolygons != 0) {
            faults.push_back(views[i].label + ": " + std::to_string(result.droppedPolygons) +
                             " polygons dropped by full renderer tables");
        }
    }
    return faults;
}

}   // namespace

int main(int argc, char** argv)
{
    const bool full = argc == 4 && std::strcmp(argv[3], "--full") == 0;
    if (argc != 3 && !full) {
        std::fprintf(stderr, "usage: velmora-contactsheet DATA_DIR OUT.png [--full]\n");
        return 2;
    }
    // The game reads its files relative to the data folder; the output path is taken before
    // moving there.
    std::error_code error;
    const std::filesystem::path outPath = std::filesystem::absolute(argv[2], error);
    std::filesystem::current_path(argv[1], error);
    if (error) {
        std::fprintf(stderr, "velmora-contactsheet: %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    Picture* textures = LoadRaceContent();
    if (textures == nullptr) {
        return 1;
    }
    const std::vector<CellView> views = SheetViews();
    RgbImage sheet = NewSheet(static_cast<int>(views.size()), LayoutForShrink(full ? 1 : 2));
    const std::vector<std::string> faults = DrawSheet(&sheet, views, textures);
    FreePicture(textures);
    if (!WritePng(sheet, outPath.c_str())) {
        return 1;
    }
    for (const std::string& fault : faults) {
        std::fprintf(stderr, "velmora-contactsheet: %s\n", fault.c_str());
    }
    std::printf("velmora-contactsheet: %zu views in %s\n", views.size(), outPath.c_str());
    return faults.empty() ? 0 : 1;
}
