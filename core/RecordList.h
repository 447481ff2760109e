#pragma once
// A per-tank list of records with a fixed capacity: entries 1..count() are in use, entry 0 is
// scratch (a work record that editors and readers fill before it is appended).
#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

template <class T, int Capacity>
class RecordList {
public:
    static constexpr int capacity = Capacity;

    int count() const { return static_cast<int>(items_.size()) - 1; }
    bool full() const { return count() >= Capacity; }
    T& operator[](int i) { assert(i >= 0 && i <= count()); return items_[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { assert(i >= 0 && i <= count()); return items_[static_cast<size_t>(i)]; }
    T& scratch() { return items_[0]; }

    // Appends a copy as entry count() + 1; false (nothing added) when the list is full.
    bool append(const T& rec) {
        if (full()) return false;
        items_.push_back(rec);
        return true;
    }
    bool append(T&& rec) {
        if (full()) return false;
        items_.push_back(std::move(rec));
        return true;
    }
    // Removes entry i (1..count()); the later entries move down.
    void removeAt(int i) {
        assert(i >= 1 && i <= count());
        items_.erase(items_.begin() + i);
    }
    // Keeps entries 1..n.
    void truncate(int n) {
        if (n >= 0 && n < count()) items_.resize(static_cast<size_t>(n) + 1);
    }
    void clear() { items_.assign(1, T{}); }
    // Room for n entries, so that appending them moves nothing.
    void reserve(int n) { items_.reserve(static_cast<size_t>(std::max(n, 0)) + 1); }

    // Entries 1..count().
    auto begin() { return items_.begin() + 1; }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin() + 1; }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_ = std::vector<T>(1);
};
