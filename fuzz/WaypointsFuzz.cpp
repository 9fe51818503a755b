// SPDX-License-Identifier: MIT
// Fuzz target: the waypoint graph reader. The input is the file "courses\kursini1.tki"; the
// other 36 files are missing, so the reader stops after the first.
//
// Whatever the file holds, graph 0 is empty or a node table whose links all lead to its own
// nodes (or are exit links), and the graphs of the missing files stay empty.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "content/Waypoints.h"
#include "fuzz/FuzzSupport.h"

namespace {

void CheckGraph(const WaypointGraph& graph)
{
    FUZZ_CHECK(graph.nodeCount >= 0 && graph.nodeCount <= maxGraphNodes);
    FUZZ_CHECK((graph.nodeCount == 0) == (graph.nodes == nullptr));
    for (int i = 0; i < graph.nodeCount; ++i) {
        const Waypoint& node = graph.nodes[i];
        FUZZ_CHECK(node.linkCount >= 0 && node.linkCount <= maxLinks);
        for (int k = 0; k < node.linkCount; ++k) {
            const Waypoint* link = node.links[k];
            FUZZ_CHECK(link == nullptr ||
                       (link >= graph.nodes && link < graph.nodes + graph.nodeCount));
        }
        // Codes 1 to 16 were resolved into the links above; codes outside them keep the cell.
        for (int code : {0, 17}) {
            const Waypoint* neighbour = FindNeighbour(&graph, i, code);
            FUZZ_CHECK(neighbour == nullptr ||
                       (neighbour >= graph.nodes && neighbour < graph.nodes + graph.nodeCount));
        }
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterScratchFolder();
    WriteGameFile("courses\\kursini1.tki", data, size);
    LoadWaypointGraphs();
    CheckGraph(waypointGraphs[0]);
    for (int n = 1; n < graphCount; ++n) FUZZ_CHECK(waypointGraphs[n].nodeCount == 0);
    return 0;
}
