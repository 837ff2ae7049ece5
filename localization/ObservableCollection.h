#pragma once
// A list type with the behaviour of std::vector and nothing of its own; a
// new one is empty.
#include <vector>

template <typename T>
class ObservableCollection : public std::vector<T> {
public:
    using std::vector<T>::vector;
    ObservableCollection() = default;
};
