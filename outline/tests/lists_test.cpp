/*
 * Tests DotList and TriangleList. A seeded random run checks every DotList edit against
 * literal::LinkedList after each step. Fixed cases cover insertion at both ends, the three-point
 * floor on deletion, removal from short or empty lists, and TriangleList's tail operations.
 */
#include "outline/lists.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "literal_list.h"

namespace {

using outline::DotList;
using outline::Point;
using outline::TriangleList;

// Copies the nodes in index order, so one assertion compares the whole list with the model's
// values.
std::vector<Point> Values(const DotList& list) {
  return {list.Nodes().begin(), list.Nodes().end()};
}

// Builds only through AddDot, so each fixed case starts from the append path.
DotList Dots(std::initializer_list<Point> points) {
  DotList list;
  for (Point p : points) list.AddDot(p.x, p.y);
  return list;
}

// Random sequences of every operation give the same points, in the same
// positions, as the linked list walked from its head.
TEST(DotList, FollowsTheLinkedListThroughRandomEdits) {
  // Fixed seed: a failing sequence repeats identically.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    DotList list;
    literal::LinkedList<Point> model;
    for (int step = 0; step < 200; ++step) {
      const int32_t n = list.Count();
      const int32_t x = static_cast<int32_t>(random() % 400);
      const int32_t y = static_cast<int32_t>(random() % 300);
      switch (random() % 6) {
        case 0:
          list.AddDot(x, y);
          model.Add({x, y});
          break;
        case 1:
          list.RemoveLastDot();
          model.RemoveLast();
          break;
        case 2: {
          // n + 1 choices, so insertion at Count(), the tail, is drawn too; an empty list allows
          // only position 0.
          const auto p = static_cast<int32_t>(random() % (n + 1));
          list.InsertDot(p, x, y);
          model.Insert(p, {x, y});
          break;
        }
        case 3:
          if (n > 0) {
            const auto p = static_cast<int32_t>(random() % n);
            // Both refuse below four points, so the floor itself is compared, not only the edit.
            EXPECT_EQ(list.DeleteDotAt(p), model.DeleteAt(p));
          }
          break;
        case 4:
          if (n > 0) {
            const auto p = static_cast<int32_t>(random() % n);
            list.SetDot(p, x, y);
            model.Set(p, {x, y});
          }
          break;
        default:
          // Clears on one draw in twenty of this branch, so lists usually grow long enough for
          // deletions to succeed.
          if (random() % 20 == 0) {
            list.ClearDots();
            model.Clear();
          }
      }
      ASSERT_EQ(list.Count(), model.Count());
      ASSERT_EQ(Values(list), model.Values());
    }
  }
}

TEST(DotList, InsertAtTheEnds) {
  DotList list = Dots({{1, 1}, {2, 2}});
  list.InsertDot(0, 0, 0);
  // After the first insert Count() is 3, so position 3 is the tail.
  list.InsertDot(3, 3, 3);
  EXPECT_EQ(Values(list), (std::vector<Point>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

TEST(DotList, DeleteKeepsAtLeastThreePoints) {
  DotList list = Dots({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
  EXPECT_TRUE(list.DeleteDotAt(0));
  EXPECT_TRUE(list.DeleteDotAt(3));
  EXPECT_EQ(Values(list), (std::vector<Point>{{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_FALSE(list.DeleteDotAt(1));
  EXPECT_EQ(list.Count(), 3);
}

TEST(DotList, RemovingFromShortListsIsHarmless) {
  DotList list = Dots({{5, 6}});
  list.RemoveLastDot();
  EXPECT_TRUE(list.Empty());
  // A second removal on an empty list must do nothing.
  list.RemoveLastDot();
  list.ClearDots();
  EXPECT_EQ(list.Count(), 0);
}

TEST(TriangleList, AppendsReadsAndRemovesAtTheTail) {
  TriangleList list;
  list.AddTriangle(0, 1, 2);
  list.AddTriangle(2, 1, 3);
  EXPECT_EQ(list.GetTriangle(1), (outline::TriangleNode{2, 1, 3}));
  list.RemoveLastTriangle();
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetTriangle(0), (outline::TriangleNode{0, 1, 2}));
  list.ClearTriangles();
  // Removing from an empty TriangleList must do nothing either.
  list.RemoveLastTriangle();
  EXPECT_TRUE(list.Empty());
}

}  // namespace
