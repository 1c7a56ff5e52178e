#pragma once

// A person who does random things to a window: types numbers in and out of range, words that
// are not numbers, Korean and overlong names, picks list and combo entries, clicks buttons and
// radio buttons, and now and then saves. Used by the fuzzers (choices from the fuzzer's input)
// and by the tests (choices from a seeded generator).

#include "framework/Window.h"
#include "tests/reliability/SaveGenerators.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace navlore::reliability {

// Where the person's choices come from.
class Choices {
public:
    virtual ~Choices() = default;
    // 0 .. bound - 1 (0 when bound is 0 or the choices have run out).
    virtual std::uint32_t below(std::uint32_t bound) = 0;
    virtual bool exhausted() const = 0;
};

// Choices from a byte string, one or two bytes per choice, for the fuzzers.
class ByteChoices final : public Choices {
public:
    ByteChoices(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint32_t below(std::uint32_t bound) override;
    bool exhausted() const override { return m_pos >= m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Endless choices from a seeded generator, for the tests.
class RngChoices final : public Choices {
public:
    explicit RngChoices(std::uint64_t seed) : m_rng(seed) {}
    std::uint32_t below(std::uint32_t bound) override { return m_rng.below(bound); }
    bool exhausted() const override { return false; }

private:
    Rng m_rng;
};

// Something to type into an edit: mostly numbers around the limits the editors use, sometimes
// words, Korean names, a character without a code page 949 form, or nothing.
std::string randomTypedText(Choices& choices);

struct PersonPlay {
    int maxActions = 24;
    // The window's save (the form's Save command or the dialog's save button).
    std::function<void()> save;
    // True once the window is gone (a dialog that ended); the person stops.
    std::function<bool()> ended;
};

// Plays up to play.maxActions actions on window, stopping early when the choices run out or the
// window has ended. Returns the number of actions played.
int playRandomPerson(Window& window, Choices& choices, const PersonPlay& play);

} // namespace navlore::reliability
