/*
 * Checks the outline document's lists: the ridge list's order by distance, its batch add against a
 * plain linked-list model, the clearing of every list in an OutlineDocument, and the refusal to
 * delete a dot once three are left. The ridge tests compare whole lists through Values. The
 * deletion test swaps the platform message box for a hook that records each request, so no dialog
 * waits for an answer.
 */
#include <gtest/gtest.h>

#include <random>

#include "literal_list.h"
#include "platform/dialogs.h"
#include "stelvik/lists.h"
#include "test_raster.h"

namespace {

using namespace stelvik;

// Copies the nodes in list order so that a whole list can be compared in one EXPECT_EQ.
std::vector<RidgeNode> Values(const RidgeList& list) {
  return {list.Nodes().begin(), list.Nodes().end()};
}

TEST(RidgeList, KeepsLargestFirstAndTheLatestOfEqualsInFront) {
  RidgeList ridges;
  ridges.AddRidge(1, 1, 5);
  ridges.AddRidge(2, 2, 7);
  ridges.AddRidge(3, 3, 5);  // before the earlier 5
  ridges.AddRidge(4, 4, 2);  // smaller than all: at the tail
  // Tracing the adds: 7 goes ahead of the first 5, and the later 5 goes before the first node of
  // distance 5 or less. The 2 is smaller than every node and is appended.
  EXPECT_EQ(Values(ridges), (std::vector<RidgeNode>{{2, 2, 7}, {3, 3, 5}, {1, 1, 5}, {4, 4, 2}}));
  // GetRidge indexes the list order, so index 1 is (3,3) and not the second ridge added.
  EXPECT_EQ(ridges.GetRidge(1), (Point{3, 3}));
  ridges.RemoveLastRidge();
  EXPECT_EQ(ridges.Count(), 3);
}

// Adding a batch at once gives the list of adding its nodes one by one, on
// an empty list and on one already holding nodes.
TEST(RidgeList, BatchMatchesTheLinkedListOneByOne) {
  // A fixed seed keeps the rounds repeatable. With distances of only 0 to 7 over 60 nodes, many
  // values are equal, so the order among equals is what gets checked.
  std::mt19937 random(3);
  for (int round = 0; round < 20; ++round) {
    RidgeList batched, single;
    literal::LinkedList<RidgeNode> model;
    for (int part = 0; part < 3; ++part) {
      std::vector<RidgeNode> batch;
      for (int i = 0; i < 60; ++i)
        batch.push_back({static_cast<int32_t>(random() % 100), static_cast<int32_t>(random() % 100),
                         static_cast<int32_t>(random() % 8)});
      batched.AddRidges(batch);
      for (const RidgeNode& node : batch) {
        single.AddRidge(node.x, node.y, node.dist);
        // The model puts each node before the first one whose distance is no larger, which is the
        // rule the ridge list must keep.
        model.AddBeforeFirst(node, [&](const RidgeNode& at) { return at.dist <= node.dist; });
      }
      // Comparing after every part means the second and third batches are added to lists that
      // already hold nodes.
      ASSERT_EQ(Values(single), model.Values());
      ASSERT_EQ(Values(batched), model.Values());
    }
  }
}

TEST(Lists, ClearAllListsEmptiesEveryList) {
  OutlineDocument doc;
  ClearAllLists(doc);
  doc.dots.AddDot(1, 2);
  doc.ridges.AddRidge(1, 2, 3);
  doc.vertices.AddVertex(1, 2);
  doc.edges.AddEdge(0, 0);
  doc.triangles.AddTriangle(0, 0, 0);
  ClearAllLists(doc);
  EXPECT_TRUE(doc.dots.Empty() && doc.ridges.Empty() && doc.vertices.Empty() &&
              doc.edges.Empty() && doc.triangles.Empty());
}

TEST(Lists, DeletingFromThreePointsIsRefusedWithAMessage) {
  std::vector<platform::MessageBoxRequest> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& request) {
    boxes.push_back(request);
    return platform::MsgResult::Ok;
  });
  DotList dots;
  for (int i = 0; i < 4; ++i) dots.AddDot(i, i);
  // Going from four dots to three is allowed and shows no message. The third argument picks the
  // text: 1033 gives the English message and 1041 the Japanese one, as checked below.
  EXPECT_TRUE(DeleteDotAt(dots, 0, 1033));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(DeleteDotAt(dots, 0, 1033));
  EXPECT_FALSE(DeleteDotAt(dots, 2, 1041));
  EXPECT_EQ(dots.Count(), 3);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "You cannot delete dot more.");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[1].text, "これ以上、頂点を削除できません。");
  EXPECT_EQ(boxes[1].caption, "エラー");
  for (const auto& box : boxes) {
    EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(box.icon, platform::MsgIcon::Exclamation);
  }
  // An empty hook is set back so that later tests do not push into this test's vector.
  platform::SetMessageBoxHook({});
}

}  // namespace
