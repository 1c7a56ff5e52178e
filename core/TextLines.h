#pragma once

// Reading the lines of a text file a person may have written (settings, name tables) or that
// Navlore keeps for itself.

#include <cstddef>
#include <iterator>
#include <string_view>

namespace navlore {

// A line without the spaces, tabs and carriage return around it.
std::string_view trimmedLine(std::string_view text);

// The lines of a text one after another, each without its '\n' (a carriage return before it
// stays): for (const auto line : TextLines(text)). A last line without a '\n' is a line; an empty
// text has none, and a text that ends in '\n' has no empty line after it.
class TextLines {
public:
    explicit TextLines(std::string_view text) : m_text(text) {}

    class iterator {
    public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        iterator() = default;
        iterator(std::string_view text, std::size_t pos) : m_text(text), m_pos(pos) { find(); }

        std::string_view operator*() const { return m_text.substr(m_pos, m_end - m_pos); }
        iterator& operator++()
        {
            m_pos = m_end + 1;
            find();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const iterator& other) const { return m_pos == other.m_pos; }

    private:
        void find()
        {
            if (m_pos >= m_text.size()) {
                m_pos = m_end = m_text.size();
                return;
            }
            m_end = m_text.find('\n', m_pos);
            if (m_end == std::string_view::npos)
                m_end = m_text.size();
        }

        std::string_view m_text;
        std::size_t m_pos = 0, m_end = 0;
    };

    iterator begin() const { return {m_text, 0}; }
    iterator end() const { return {m_text, m_text.size()}; }

private:
    std::string_view m_text;
};

} // namespace navlore
