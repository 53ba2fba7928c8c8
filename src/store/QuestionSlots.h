#pragma once

#include "paper/PaperTotal.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace store {

// One per-question array of the shared state: a fixed 101 entries, question number n at index
// n - 1. Every access is checked, so no path can read or write past the entries: an index outside
// 0..100 throws std::out_of_range instead of touching memory beyond the array.
template <class T> class QuestionSlots
{
public:
    static constexpr int size() { return paper::kMaxQuestions; }

    T& operator[](int index) { return m_items[checked(index)]; }
    const T& operator[](int index) const { return m_items[checked(index)]; }

    void fill(const T& value) { m_items.fill(value); }

    // The leading entries from the list, the rest empty; more than 101 values are refused.
    QuestionSlots& operator=(std::initializer_list<T> values)
    {
        if (values.size() > std::size_t(paper::kMaxQuestions))
            throw std::out_of_range("more than " + std::to_string(paper::kMaxQuestions) +
                                    " question slots");
        m_items.fill(T{});
        std::copy(values.begin(), values.end(), m_items.begin());
        return *this;
    }

    T* data() { return m_items.data(); }
    const T* data() const { return m_items.data(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    bool operator==(const QuestionSlots&) const = default;

private:
    static std::size_t checked(int index)
    {
        if (index < 0 || index >= paper::kMaxQuestions)
            throw std::out_of_range("question slot " + std::to_string(index) + " outside 0.." +
                                    std::to_string(paper::kMaxQuestions - 1));
        return static_cast<std::size_t>(index);
    }

    std::array<T, paper::kMaxQuestions> m_items{};
};

} // namespace store
