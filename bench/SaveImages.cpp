/*
 * Builds deterministic, fully populated save images for benchmarks. Each image starts as a
 * pseudo-random fill of the format's minimum size, with a seed fixed per format. Fixed offsets
 * from the test-support layouts are then overwritten with terminated names, type codes and bounded
 * numbers. Each public function returns the finished bytes, so repeated runs time identical input.
 */
#include "bench/SaveImages.h"

#include "tests/support/SideStoryFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"

#include <cstdint>
#include <string>

namespace navlore::bench {

namespace {

// Fills the image with bytes of a linear congruential sequence.
SaveImage scrambled(std::size_t size, std::uint32_t seed)
{
    Bytes bytes(size);
    for (auto& byte : bytes) {
        // The unsigned multiply-add wraps modulo 2^32. Only the top byte is kept because the low
        // bits of such a sequence repeat quickly. For example, seed 4 becomes 1020562323, and
        // shifting right by 24 gives the byte 60.
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return SaveImage(std::move(bytes));
}

// A code page 949 name ("항해자" and a digit) with its terminator, inside a field of `width`.
void putName(SaveImage& image, std::size_t offset, std::size_t width, int n)
{
    // The suffix `n % 10` keeps exactly one digit, so every name has the same length whatever n
    // is; n = 123 ends the name in '3'.
    image.putText(offset, width, "\xC7\xD7\xC7\xD8\xC0\xDA" + std::string(1, char('0' + n % 10)));
}

} // namespace

// Offsets from the file layouts as tests/support writes them out.

Bytes fullTm4Image()
{
    using namespace test::tm4file;
    auto image = scrambled(kMinFileSize, 4);
    const auto& protagonist = variant(1);
    image.putU8(20, protagonist.b20);
    image.putU8(21, protagonist.b21);
    image.putU8(kPairFlag, 1);
    for (const auto at : {kHeaderFirstName, kHeaderMiddleName, kHeaderFamilyName, kFirstName,
                          kMiddleName, kFamilyName})
        putName(image, at, kNameWidth, static_cast<int>(at));
    putName(image, kFactionName, kFactionNameWidth, 0);
    for (int h = 0; h < kShipSlots; ++h) {
        putName(image, shipSlot(h), 18, h);
        image.putU8(shipSlot(h) + 20, static_cast<std::uint32_t>(h % kShipTypes));
    }
    // Numbers the game itself would leave: within the ranges the editor accepts.
    image.putU32(protagonist.money, 2500000);
    for (int k = 0; k < kCharacters; ++k) {
        const auto at = characterRecord(protagonist.number, k);
        for (int a = 0; a < 6; ++a)
            image.putU8(at + 2 + a, static_cast<std::uint32_t>((k * 7 + a * 13) % 101));
    }
    for (int h = 0; h < kShipSlots; ++h)
        image.putU16(shipSlot(h) + 59, static_cast<std::uint32_t>(h * 9 % 1000));
    for (int i = 0; i < kCities; ++i) {
        const auto at = city(i);
        const auto n = static_cast<std::uint32_t>(i);
        // Each field is reduced into a range of 0..9999 or 0..999999. For example, i = 3 gives
        // 291, 29919, 267 and 23757.
        image.putU16(at + 0, n * 97 % 10000);
        image.putU32(at + 2, n * 9973 % 1000000);
        image.putU16(at + 6, n * 89 % 10000);
        image.putU32(at + 8, n * 7919 % 1000000);
        for (int s = 0; s < 3; ++s) {
            // Three pairs per city: the first byte is kept within 0..23, and the second is 50 for
            // s = 0 and 25 otherwise.
            image.putU8(at + 12 + 2 * s, (n + s) % 24);
            image.putU8(at + 13 + 2 * s, s == 0 ? 50 : 25);
        }
    }
    for (int i = 0; i < kItems; ++i)
        image.putU8(item(i), i % 3 == 0 ? 4 : 0); // owned, not owned
    return image.bytes();
}

Bytes fullTm3Image()
{
    using namespace test::tm3file;
    auto image = scrambled(kMinFileSize, 3);
    putName(image, kName1, kNameWidth, 1);
    putName(image, kName2, kNameWidth, 2);
    for (int i = 0; i < kFleetEntries; ++i) {
        putName(image, entry(i) + kShipName, kNameWidth, i);
        image.putU8(entry(i) + kShipType, static_cast<std::uint32_t>(i % 8));
    }
    return image.bytes();
}

Bytes fullSideStoryImage()
{
    using namespace test::latfile;
    auto image = scrambled(kMinFileSize, 5);
    // The first protagonist's fame block in use, the second's empty.
    image.putU16(kFameFirst + kTradeFame, 1200);
    for (std::size_t i = 0; i < 6; ++i)
        image.putU8(kFameSecond + i, 0);
    putName(image, kName1, kNameWidth, 1);
    putName(image, kName2, kNameWidth, 2);
    for (std::size_t s = 0; s < kSlots; ++s) {
        image.putU8(slot(s) + kSlotTableIndex, static_cast<std::uint32_t>(s * 3));
        // `s % 8` cycles the cannon code through 17..24.
        image.putU8(slot(s) + kSlotCannonCode, static_cast<std::uint32_t>(17 + s % 8));
    }
    for (std::size_t e = 0; e < kEntries; ++e) {
        putName(image, entry(e) + kEntryName, 14, static_cast<int>(e));
        image.putU8(entry(e) + kEntryType, static_cast<std::uint32_t>(e % kTypes));
    }
    return image.bytes();
}

} // namespace navlore::bench
