#pragma once
// A doubly linked list worked exactly as the outline lists are described:
// head, tail and count, every access by position walked from the head. The
// tests hold the indexed lists and the fast cap build against it.

#include <cstdint>
#include <vector>

namespace literal {

template <class Value>
class LinkedList {
 public:
  struct Node {
    Node* prev = nullptr;
    Value value{};
    Node* next = nullptr;
  };

  LinkedList() = default;
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList&) = delete;
  ~LinkedList() { Clear(); }

  int32_t Count() const { return count_; }
  const Node* Head() const { return head_; }
  const Node* Tail() const { return tail_; }

  void Add(const Value& value) {
    Node* node = new Node{nullptr, value, nullptr};
    if (count_ == 0) {
      head_ = tail_ = node;
    } else {
      tail_->next = node;
      node->prev = tail_;
      tail_ = node;
    }
    ++count_;
  }

  // Inserts before the first node for which `goesBefore(existing)` holds, or
  // at the tail when there is none.
  template <class Pred>
  void AddBeforeFirst(const Value& value, Pred goesBefore) {
    if (count_ == 0) return Add(value);
    Node* at = head_;
    while (at && !goesBefore(at->value)) at = at->next;
    if (!at) return Add(value);
    Node* node = new Node{at->prev, value, at};
    if (at->prev) at->prev->next = node; else head_ = node;
    at->prev = node;
    ++count_;
  }

  void RemoveLast() {
    if (count_ == 0) return;
    if (count_ == 1) {
      delete tail_;
      head_ = tail_ = nullptr;
    } else {
      Node* old = tail_;
      tail_ = old->prev;
      delete old;
      tail_->next = nullptr;
    }
    --count_;
  }

  void Clear() {
    for (int32_t n = count_; n > 0; --n) RemoveLast();
  }

  Node* NodeAt(int32_t position) const {
    Node* node = head_;
    for (int32_t i = 0; i < position; ++i) node = node->next;
    return node;
  }
  Value Get(int32_t position) const { return NodeAt(position)->value; }
  void Set(int32_t position, const Value& value) { NodeAt(position)->value = value; }

  void Insert(int32_t position, const Value& value) {
    if (position == count_) return Add(value);
    Node* at = NodeAt(position);
    Node* node = new Node{at->prev, value, at};
    at->prev = node;
    if (node->prev) node->prev->next = node; else head_ = node;
    ++count_;
  }

  bool DeleteAt(int32_t position) {
    if (count_ <= 3) return false;
    Node* node = NodeAt(position);
    if (position == 0) {
      head_ = node->next;
      head_->prev = nullptr;
    } else if (position == count_ - 1) {
      tail_ = node->prev;
      tail_->next = nullptr;
    } else {
      node->prev->next = node->next;
      node->next->prev = node->prev;
    }
    delete node;
    --count_;
    return true;
  }

  // The values from head to tail, following the next links; the prev links
  // are checked to mirror them.
  std::vector<Value> Values() const {
    std::vector<Value> out;
    const Node* previous = nullptr;
    for (const Node* node = head_; node; node = node->next) {
      if (node->prev != previous) return {};  // a broken link shows as a mismatch
      out.push_back(node->value);
      previous = node;
    }
    if (previous != tail_) return {};
    return out;
  }

 private:
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int32_t count_ = 0;
};

}  // namespace literal
