// SPDX-License-Identifier: MIT
// Waypoint graph files: node decoding, link resolution, and the files the loader refuses.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Waypoints.h"
#include "tests/ContentFiles.h"

namespace {

// Node code of the cell at (x, z) and height y.
int NodeCode(int x, int z, int y)
{
    const int col = (x + 340) / 40, row = (z + 340) / 40;
    return 32 * (row - 1) + 2 * (col - 1) + (y == 60 ? 2 : 1);
}

bool IsAt(const Waypoint* node, int x, int z, int y)
{
    return node != nullptr && node->x == x && node->z == z && node->y == y;
}

class Waypoints : public ContentFilesTest {
protected:
    static std::string GraphName(int number)
    {
        return "courses/kursini" + std::to_string(number) + ".tki";
    }

    // Writes graph files 1..count, file n holding texts[n - 1], and loads them.
    int Load(std::initializer_list<std::string> texts)
    {
        int number = 1;
        for (const std::string& text : texts) {
            WriteFile(GraphName(number++), text);
        }
        testing::internal::CaptureStdout();
        const int result = LoadWaypointGraphs();
        stdout_ = testing::internal::GetCapturedStdout();
        return result;
    }

    std::string stdout_;
};

// A small graph: three nodes in a column and one upper node; links written both ways.
const std::string smallGraph =
    "5\n"
    "1 33 65 66 1\n"   // (-300,-300,20) (-300,-260,20) (-300,-220,20) (-300,-220,60) again 1
    "-1\n"
    "1 2 -1\n"        // node 0: up the column
    "33 2 7 1 -1\n"   // node 1: both ways, and code 1 off the square (x -340)
    "65 7 10 -1\n"    // node 2: back down, and code 10 (z +40, upper) to no node
    "66 -1\n"         // node 3: no links
    "1 2 -1\n";       // node 4: the duplicate of node 0

}   // namespace

TEST(WaypointCodes, DecodeNodeCode)
{
    const struct {
        int code, x, z, y;
    } cases[] = {
        {1, -300, -300, 20},  {2, -300, -300, 60}, {3, -260, -300, 20},  {31, 300, -300, 20},
        {32, 300, -300, 60},   // remainder 0 counts as 32
        {33, -300, -260, 20}, {64, 300, -260, 60}, {481, -300, 300, 20}, {512, 300, 300, 60},
    };
    for (const auto& c : cases) {
        const NodePosition p = DecodeNodeCode(c.code);
        EXPECT_EQ(p.x, c.x) << c.code;
        EXPECT_EQ(p.z, c.z) << c.code;
        EXPECT_EQ(p.y, c.y) << c.code;
        EXPECT_EQ(NodeCode(c.x, c.z, c.y), c.code);
    }
}

TEST_F(Waypoints, LinksResolveToNodesAnywhereInTheListOrToExits)
{
    ASSERT_EQ(Load({smallGraph}), 1);   // file 2 is missing
    EXPECT_EQ(stdout_, "cannot open file\n");
    const WaypointGraph& g = waypointGraphs[0];
    ASSERT_EQ(g.nodeCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(g.nodes[i].weight, 100);
    }
    EXPECT_TRUE(IsAt(&g.nodes[3], -300, -220, 60));

    ASSERT_EQ(g.nodes[0].linkCount, 1);
    EXPECT_EQ(g.nodes[0].links[0], &g.nodes[1]);   // a node later in the list
    ASSERT_EQ(g.nodes[1].linkCount, 3);
    EXPECT_EQ(g.nodes[1].links[0], &g.nodes[2]);
    EXPECT_EQ(g.nodes[1].links[1], &g.nodes[0]);   // the first of two nodes at that place
    EXPECT_EQ(g.nodes[1].links[2], nullptr);       // off the square: an exit link
    ASSERT_EQ(g.nodes[2].linkCount, 2);
    EXPECT_EQ(g.nodes[2].links[0], &g.nodes[1]);
    EXPECT_EQ(g.nodes[2].links[1], nullptr);
    EXPECT_EQ(g.nodes[3].linkCount, 0);
    EXPECT_EQ(g.nodes[4].links[0], &g.nodes[1]);

    EXPECT_EQ(FindWaypoint(&g, -300, -300, 20), &g.nodes[0]);
    EXPECT_EQ(FindWaypoint(&g, -300, -300, 60), nullptr);
    for (int n = 1; n < graphCount; ++n) {
        EXPECT_EQ(waypointGraphs[n].nodeCount, 0) << n;
        EXPECT_EQ(waypointGraphs[n].nodes, nullptr) << n;
    }
}

TEST_F(Waypoints, FindNeighbourStepsAndHeights)
{
    // The cell at (20, 20) and its eight neighbours, each at both heights, so that every link
    // code finds a node of its own.
    std::string nodes;
    int count = 0;
    for (int dz = -40; dz <= 40; dz += 40) {
        for (int dx = -40; dx <= 40; dx += 40) {
            for (int y : {20, 60}) {
                nodes += std::to_string(NodeCode(20 + dx, 20 + dz, y)) + " ";
                ++count;
            }
        }
    }
    std::string links;
    for (int i = 0; i < count; ++i) {
        links += "0 -1\n";
    }
    ASSERT_EQ(Load({std::to_string(count) + "\n" + nodes + "-1\n" + links}), 1);
    const WaypointGraph* g = &waypointGraphs[0];
    const int upperCentre = static_cast<int>(FindWaypoint(g, 20, 20, 60) - g->nodes);
    const int lowerCentre = static_cast<int>(FindWaypoint(g, 20, 20, 20) - g->nodes);

    const struct {
        int code, x, z, y;   // from the upper centre node
    } cases[] =
        {
            {1, -20, 60, 20}, {2, 20, 60, 20},   {3, 60, 60, 20},   {4, -20, 20, 20},
            {5, 60, 20, 20},  {6, -20, -20, 20}, {7, 20, -20, 20},  {8, 60, -20, 20},
            {9, -20, 60, 60}, {10, 20, 60, 60},  {12, -20, 20, 60}, {16, 60, -20, 60},
            {0, 20, 20, 20},  {-3, 20, 20, 20},   // no step; low codes give the lower level
            {17, 20, 20, 60}, {99, 20, 20, 60},   // no step; high codes give the upper level
        };
    for (const auto& c : cases) {
        EXPECT_TRUE(IsAt(FindNeighbour(g, upperCentre, c.code), c.x, c.z, c.y)) << c.code;
    }
    // From the lower level, codes 9..16 climb.
    EXPECT_TRUE(IsAt(FindNeighbour(g, lowerCentre, 10), 20, 60, 60));
    EXPECT_TRUE(IsAt(FindNeighbour(g, lowerCentre, 2), 20, 60, 20));
    // A node index outside the graph, or an empty graph: null.
    EXPECT_EQ(FindNeighbour(g, -1, 2), nullptr);
    EXPECT_EQ(FindNeighbour(g, count, 2), nullptr);
    EXPECT_EQ(FindNeighbour(&waypointGraphs[1], 0, 2), nullptr);
}

TEST_F(Waypoints, UpperNodeLinksDownOnlyWhereALowerNodeLies)
{
    // Code 2 from (-300, 260, 60) leads to (-300, 300, 20).
    const std::string from = std::to_string(NodeCode(-300, 260, 60));
    const std::string lower = std::to_string(NodeCode(-300, 300, 20));
    const std::string upper = std::to_string(NodeCode(-300, 300, 60));
    ASSERT_EQ(Load({"2 " + from + " " + lower + " -1 0 2 -1 0 -1",
                    "2 " + from + " " + upper + " -1 0 2 -1 0 -1"}),
              1);
    EXPECT_EQ(waypointGraphs[0].nodes[0].links[0], &waypointGraphs[0].nodes[1]);
    ASSERT_EQ(waypointGraphs[1].nodes[0].linkCount, 1);
    EXPECT_EQ(waypointGraphs[1].nodes[0].links[0], nullptr);
}

TEST_F(Waypoints, RefusedGraphsStayEmptyAndLoadingGoesOn)
{
    std::string sixteenLinks = "1 1 -1 0";
    for (int i = 0; i < 16; ++i) {
        sixteenLinks += " 2";
    }
    sixteenLinks += " -1";
    const struct {
        const char* what;
        std::string text;
    } refused[] = {
        {"fewer codes than the count", "3 1 33 -1 0 -1 0 -1 0 -1"},
        {"more codes than the count", "1 1 33 -1 0 -1 0 -1"},
        {"more than 15 links", sixteenLinks},
        {"node code 0", "1 0 -1 0 -1"},
        {"node code 513", "1 513 -1 0 -1"},
        {"link code 0", "1 1 -1 0 0 -1"},
        {"link code 17", "1 1 -1 0 17 -1"},
        {"node list without -1", "2 1 33"},
        {"link list without -1", "1 1 -1 0 2 2"},
        {"missing link lists", "2 1 33 -1 0 -1"},
        {"negative count", "-2 -1"},
        {"count beyond the cells", "513 -1"},
        {"empty file", ""},
    };
    const std::string good = "2 1 33 -1 0 2 -1 0 7 -1";
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(Load({good, r.text, good}), 1);
        EXPECT_EQ(stdout_, "cannot open file\n");   // only file 4, which is missing
        EXPECT_EQ(waypointGraphs[0].nodeCount, 2);
        EXPECT_EQ(waypointGraphs[1].nodeCount, 0);
        EXPECT_EQ(waypointGraphs[1].nodes, nullptr);
        EXPECT_EQ(waypointGraphs[2].nodeCount, 2);
    }
    // Exactly 15 links and an empty graph are fine.
    std::string fifteenLinks = "1 1 -1 0";
    for (int i = 0; i < 15; ++i) {
        fifteenLinks += " 2";
    }
    Load({fifteenLinks + " -1", "0 -1"});
    EXPECT_EQ(waypointGraphs[0].nodes[0].linkCount, 15);
    EXPECT_EQ(waypointGraphs[1].nodeCount, 0);
}

TEST_F(Waypoints, AMissingFileStopsTheLoading)
{
    const std::string good = "1 1 -1 0 -1";
    WriteFile(GraphName(3), good);
    EXPECT_EQ(Load({good}), 1);   // files 1 and 3, not 2
    EXPECT_EQ(stdout_, "cannot open file\n");
    EXPECT_EQ(waypointGraphs[0].nodeCount, 1);
    EXPECT_EQ(waypointGraphs[2].nodeCount, 0);

    for (int n = 1; n <= graphCount; ++n) {
        WriteFile(GraphName(n), good);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadWaypointGraphs(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(waypointGraphs[graphCount - 1].nodeCount, 1);
}

TEST_F(Waypoints, LoadedLinksAgreeWithFindNeighbourOnRandomGraphs)
{
    // Graphs of random cells, crowded into a few rows and columns so that links often land on
    // a node, with repeated codes (a link leads to the first of them) and cells on the square's
    // edge. Every loaded link must be the node FindNeighbour finds for its code.
    std::mt19937 random(7);
    std::vector<std::vector<std::vector<int>>> linkCodes(graphCount);
    for (int n = 1; n <= graphCount; ++n) {
        std::uniform_int_distribution<int> countOf(0, n % 4 == 0 ? 512 : 60);
        const int count = countOf(random);
        std::uniform_int_distribution<int> rowOf(n % 3 == 0 ? 0 : 12, 15), codeOf(1, 32);
        std::uniform_int_distribution<int> linkCountOf(0, 15), linkCodeOf(1, 16);
        std::string text = std::to_string(count) + "\n";
        for (int i = 0; i < count; ++i) {
            text += std::to_string(32 * rowOf(random) + codeOf(random)) + " ";
        }
        text += "-1\n";
        linkCodes[n - 1].resize(count);
        for (int i = 0; i < count; ++i) {
            text += "0";
            const int links = linkCountOf(random);
            for (int k = 0; k < links; ++k) {
                linkCodes[n - 1][i].push_back(linkCodeOf(random));
                text += " " + std::to_string(linkCodes[n - 1][i].back());
            }
            text += " -1\n";
        }
        WriteFile(GraphName(n), text);
    }
    testing::internal::CaptureStdout();
    ASSERT_EQ(LoadWaypointGraphs(), 0);
    testing::internal::GetCapturedStdout();
    int found = 0, exits = 0;
    for (int n = 0; n < graphCount; ++n) {
        const WaypointGraph* g = &waypointGraphs[n];
        ASSERT_EQ(g->nodeCount, static_cast<int>(linkCodes[n].size()));
        for (int i = 0; i < g->nodeCount; ++i) {
            ASSERT_EQ(g->nodes[i].linkCount, static_cast<int>(linkCodes[n][i].size()));
            for (int k = 0; k < g->nodes[i].linkCount; ++k) {
                const Waypoint* expected = FindNeighbour(g, i, linkCodes[n][i][k]);
                ASSERT_EQ(g->nodes[i].links[k], expected) << n << " " << i << " " << k;
                ++(expected != nullptr ? found : exits);
            }
        }
    }
    EXPECT_GT(found, 1000);
    EXPECT_GT(exits, 1000);
}
