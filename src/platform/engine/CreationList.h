// CreationList: the engine's lists of objects and behaviours, in creation order. Each entry keeps
// its creation number, so a removal finds it by binary search and leaves a hole (an empty item)
// instead of shifting the rest; the holes are squeezed out once they are a quarter of the list. The
// end of a frame thus removes a few of thousands of entries without a pass over all of them. An
// entry's place, kept by its owner as Add and each squeeze tell it, finds it without the search.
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
  using Place = uint32_t;  // an index: the lists hold thousands

  // `order` must be higher than every number added before. Returns the entry's place.
  Place Add(uint64_t order, T item) {
    entries_.push_back({order, std::move(item)});
    return static_cast<Place>(entries_.size() - 1);
  }
  // Takes out the item made with `order`, if it is here. `hint` is its place as Add and the squeezes
  // told it; an entry found elsewhere (a wrong or no hint) is searched for.
  T Remove(uint64_t order, Place hint = UINT32_MAX) {
    Entry* it = hint < entries_.size() && entries_[hint].order == order ? &entries_[hint] : Find(order);
    if (!it || !it->item) return T{};
    ++holes_;
    return std::exchange(it->item, T{});
  }
  // `moved(item, place)` hears of each entry that moves, with its new place (to keep it as a hint).
  template <class Moved>
  void SqueezeIfSparse(Moved&& moved) {
    if (holes_ * 4 <= entries_.size()) return;
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].item) continue;
      if (kept != i) {
        entries_[kept] = std::move(entries_[i]);
        moved(entries_[kept].item, static_cast<Place>(kept));
      }
      ++kept;
    }
    entries_.resize(kept);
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
  Entry* Find(uint64_t order) {
    if (entries_.empty()) return nullptr;
    // A binary search whose steps pick the half without a branch (a select): the lists are thousands
    // long, and a branch per step would be mispredicted about every other step.
    Entry* it = entries_.data();
    for (size_t n = entries_.size(); n > 1; n -= n / 2) it = it[n / 2].order < order ? it + n / 2 : it;
    if (it->order < order) ++it;
    return it == entries_.data() + entries_.size() || it->order != order ? nullptr : it;
  }

  std::vector<Entry> entries_;
  size_t holes_ = 0;
};

}  // namespace kg
