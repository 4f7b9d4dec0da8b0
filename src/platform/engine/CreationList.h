// CreationList: the engine's lists of objects and behaviours, in creation order. Each entry keeps
// its creation number, so a removal finds it by binary search and leaves a hole (an empty item)
// instead of shifting the rest; the holes are squeezed out once they are a quarter of the list. The
// end of a frame thus removes a few of thousands of entries without a pass over all of them.
// Walkers skip the empty items.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace kg {

template <class T>  // a pointer or a unique_ptr: empty is a hole
class CreationList {
 public:
  struct Entry {
    uint64_t order;
    T item;
  };

  // `order` must be higher than every number added before.
  void Add(uint64_t order, T item) { entries_.push_back({order, std::move(item)}); }
  // Takes out the item made with `order`, if it is here.
  T Remove(uint64_t order) {
    if (entries_.empty()) return T{};
    // A binary search whose steps pick the half without a branch (a select): the lists are thousands
    // long, and a branch per step would be mispredicted about every other step.
    Entry* it = entries_.data();
    for (size_t n = entries_.size(); n > 1; n -= n / 2) it = it[n / 2].order < order ? it + n / 2 : it;
    if (it->order < order) ++it;
    if (it == entries_.data() + entries_.size() || it->order != order || !it->item) return T{};
    ++holes_;
    return std::exchange(it->item, T{});
  }
  void SqueezeIfSparse() {
    if (holes_ * 4 <= entries_.size()) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.item; });
    holes_ = 0;
  }
  void Clear() {
    entries_.clear();
    holes_ = 0;
  }

  size_t Live() const { return entries_.size() - holes_; }
  // Entries by index, holes included: an index loop may go on while items are added.
  size_t Size() const { return entries_.size(); }
  const T& operator[](size_t i) const { return entries_[i].item; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  size_t holes_ = 0;
};

}  // namespace kg
