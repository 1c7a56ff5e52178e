#include "bench/SaveImages.h"

#include "sidestory/LateralSave.h"
#include "tallomar3/Tm3Save.h"
#include "tallomar4/Tm4Save.h"

#include <cstdint>
#include <string>

namespace navlore::bench {

namespace {

// Fills the image with bytes of a linear congruential sequence.
SaveImage scrambled(std::size_t size, std::uint32_t seed)
{
    Bytes bytes(size);
    for (auto& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return SaveImage(std::move(bytes));
}

// A code page 949 name ("항해자" and a digit) with its terminator, inside a field of `width`.
void putName(SaveImage& image, std::size_t offset, std::size_t width, int n)
{
    image.putText(offset, width, "\xC7\xD7\xC7\xD8\xC0\xDA" + std::string(1, char('0' + n % 10)));
}

} // namespace

Bytes fullTm4Image()
{
    using namespace tm4;
    auto image = scrambled(kMinFileSize, 4);
    const auto& variant = kProtagonistVariants[0];
    image.putU8(kSignature, variant.byte20);
    image.putU8(kSignature + 1, variant.byte21);
    image.putU8(kPairFlag, 1);
    for (const auto at : {kHeaderFirstName, kHeaderMiddleName, kHeaderFamilyName, kFirstName,
                          kMiddleName, kFamilyName})
        putName(image, at, kNameWidth, static_cast<int>(at));
    putName(image, kFactionName, kFactionNameWidth, 0);
    for (int h = 0; h < kShipSlots; ++h) {
        const auto slot = shipSlotOffset(h);
        putName(image, slot + kShipName, kShipNameWidth, h);
        image.putU8(slot + kShipType, static_cast<std::uint32_t>(h % kShipTypeCount));
    }
    // Numbers the game itself would leave: within the ranges the editor accepts.
    image.putU32(static_cast<std::size_t>(variant.moneyOffset), 2500000);
    for (int k = 0; k < kCharacterCount; ++k) {
        const auto at = characterOffset(variant, k);
        for (int a = 0; a < kAbilityCount; ++a)
            image.putU8(at + kCharAbilities + a,
                        static_cast<std::uint32_t>((k * 7 + a * 13) % 101));
    }
    for (int h = 0; h < kShipSlots; ++h)
        image.putU16(shipSlotOffset(h) + kShipDurability, static_cast<std::uint32_t>(h * 9 % 1000));
    for (int i = 0; i < kCityCount; ++i) {
        const auto at = cityOffset(i);
        const auto n = static_cast<std::uint32_t>(i);
        image.putU16(at + kCityCommerce, n * 97 % 10000);
        image.putU32(at + kCityCommerceInvest, n * 9973 % 1000000);
        image.putU16(at + kCityArmament, n * 89 % 10000);
        image.putU32(at + kCityArmamentInvest, n * 7919 % 1000000);
        for (int s = 0; s < kShareCount; ++s) {
            image.putU8(at + kCityShares + 2 * s, (n + s) % 24);
            image.putU8(at + kCityShares + 2 * s + 1, s == 0 ? 50 : 25);
        }
    }
    for (int i = 0; i < kItemCount; ++i)
        image.putU8(itemOffset(i), i % 3 == 0 ? kItemOwned : kItemNotOwned);
    return image.bytes();
}

Bytes fullTm3Image()
{
    using namespace tm3;
    auto image = scrambled(kTm3MinFileSize, 3);
    putName(image, kName1, kNameWidth, 1);
    putName(image, kName2, kNameWidth, 2);
    for (int entry = 0; entry < kFleetEntries; ++entry) {
        const auto base = kFleet + kShipStride * static_cast<std::size_t>(entry);
        putName(image, base + kShipName, kNameWidth, entry);
        image.putU8(base + kShipType, static_cast<std::uint32_t>(entry % kShipTypeCount));
    }
    return image.bytes();
}

Bytes fullSideStoryImage()
{
    using namespace lateral;
    auto image = scrambled(kSideStoryMinFileSize, 5);
    // The first protagonist's fame block in use, the second's empty.
    image.putU16(kFameFirst + kTradeFame, 1200);
    for (std::size_t i = 0; i < kFameBlockSize; ++i)
        image.putU8(kFameSecond + i, 0);
    putName(image, kName1, kNameWidth, 1);
    putName(image, kName2, kNameWidth, 2);
    for (std::size_t s = 0; s < kSlotCount; ++s) {
        const auto base = kFleet + kSlotStride * s;
        image.putU8(base + kSlotTableIndex, static_cast<std::uint32_t>(s * 3));
        image.putU8(base + kSlotCannonCode, static_cast<std::uint32_t>(kFirstCannonCode + s % 8));
    }
    for (int e = 0; e < kShipTableEntries; ++e) {
        const auto base = kShipTable + kEntryStride * static_cast<std::size_t>(e);
        putName(image, base + kEntryName, kEntryNameWidth, e);
        image.putU8(base + kEntryType, static_cast<std::uint32_t>(e) % kShipTypeCount);
    }
    return image.bytes();
}

} // namespace navlore::bench
