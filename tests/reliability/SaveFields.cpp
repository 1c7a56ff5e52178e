/*
 * Turns each format's layout constants into named byte ranges and picks, per file, which records
 * apply: the Tallomar 4 variant chosen by two signature bytes, ship slots whose type byte is in
 * range, and the Side Story protagonist and the fleet's ship-table entries. The same list gates
 * the rewrites that a save makes with nothing edited, and savedWithoutEdits applies those rewrites
 * to a copy of the file. changesOutside and fieldAt then compare a saved image with the original
 * and name any stray offset. No function keeps state between calls; each works only from the bytes
 * it is given.
 */
#include "tests/reliability/SaveFields.h"

#include "sidestory/LateralSave.h"
#include "tallomar3/Tm3Save.h"
#include "tallomar4/Tm4Save.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace navlore::reliability {

namespace {

// A span of a record: offset relative to the record start, length, name.
struct Span {
    std::size_t offset;
    std::size_t length;
    const char* name;
};

// A text field: start, text width (its terminator byte lies at start + width), name.
struct TextField {
    std::size_t start;
    std::size_t width;
    const char* name;
};

// --- Tallomar 4 ------------------------------------------------------------------------------

// Fields at fixed offsets. The money and the character records depend on the protagonist and
// are added below.
constexpr std::array<Span, 8> kTm4Fixed{{
    {tm4::kPairFlag, 1, "pair flag"},
    {tm4::kHeaderFirstName, tm4::kNameWidth + 1, "first name (header copy)"},
    {tm4::kHeaderMiddleName, tm4::kNameWidth + 1, "middle name (header copy)"},
    {tm4::kHeaderFamilyName, tm4::kNameWidth + 1, "family name (header copy)"},
    {tm4::kFirstName, tm4::kNameWidth + 1, "first name"},
    {tm4::kFamilyName, tm4::kNameWidth + 1, "family name"},
    {tm4::kMiddleName, tm4::kNameWidth + 1, "middle name"},
    {tm4::kFactionName, tm4::kFactionNameWidth + 1, "faction name"},
}};

// The text fields whose fill after the first zero byte every save clears.
constexpr std::array<TextField, 4> kTm4Texts{{
    {tm4::kFirstName, tm4::kNameWidth, "first name"},
    {tm4::kFamilyName, tm4::kNameWidth, "family name"},
    {tm4::kMiddleName, tm4::kNameWidth, "middle name"},
    {tm4::kFactionName, tm4::kFactionNameWidth, "faction name"},
}};

// Header copy of each name: (header offset, protagonist block offset).
constexpr std::array<std::pair<std::size_t, std::size_t>, 3> kTm4HeaderCopies{{
    {tm4::kHeaderFirstName, tm4::kFirstName},
    {tm4::kHeaderMiddleName, tm4::kMiddleName},
    {tm4::kHeaderFamilyName, tm4::kFamilyName},
}};

// Offsets are relative to each character record. tm4Fields adds these spans once per character, at
// kOwnRecord for the variant's own index and in the character table for every other index.
constexpr std::array<Span, 5> kTm4Character{{
    {tm4::kCharMaster, 2, "master pair"},
    {tm4::kCharAbilities, 6, "abilities"},
    {tm4::kCharLevelPoints, 8, "level points"},
    {tm4::kCharMood, 1, "mood"},
    {tm4::kCharEquipment, 5, "equipment"},
}};

// Type and sails, the rig bytes of a class rise (+30, +37, +43 .. +56), cannon, durability.
constexpr std::array<Span, 6> kTm4Ship{{
    {tm4::kShipType, 4, "type and sails"},
    {30, 1, "rig"},
    {37, 1, "rig"},
    {43, 14, "rig"},
    {tm4::kShipCannon, 1, "cannon"},
    {tm4::kShipDurability, 2, "durability"},
}};

// One 18-byte span per city, placed at cityOffset(i). The generator fills exactly these 18 bytes
// (2 + 4 + 2 + 4 + 3 pairs of 2).
constexpr Span kTm4City{0, 18, "values and shares"};
// A single state byte per item, placed at itemOffset(i).
constexpr Span kTm4Item{0, 1, "state"};

// --- Tallomar 3 ------------------------------------------------------------------------------

constexpr std::array<Span, 16> kTm3Protagonist{{
    {tm3::kCurYear, 2, "current year"},
    {tm3::kCurMonth, 2, "current month and day"},
    {tm3::kAbility, tm3::kAbilityCount, "abilities"},
    {tm3::kSkillLevel, tm3::kSkillCount, "skill levels"},
    {tm3::kFame, 3, "fame"},
    {tm3::kNotoriety, 3, "notoriety"},
    {tm3::kName1, tm3::kNameWidth + 1, "name 1"},
    {tm3::kName2, tm3::kNameWidth + 1, "name 2"},
    {tm3::kNation, 1, "nation"},
    {tm3::kBloodType, 1, "blood type"},
    {tm3::kJob, 1, "job"},
    {tm3::kBirthYear, 2, "birth year"},
    {tm3::kBirthMonth, 2, "birth month and day"},
    {tm3::kMoney, 3, "money"},
    {tm3::kMoney + tm3::kMoneyStride, 3, "savings"},
    {tm3::kMoney + 2 * tm3::kMoneyStride, 3, "debt"},
}};

// A save zero-fills both names after their terminator, as in Tallomar 4, but this format has no
// header copies to rebuild.
constexpr std::array<TextField, 2> kTm3Texts{{
    {tm3::kName1, tm3::kNameWidth, "name 1"},
    {tm3::kName2, tm3::kNameWidth, "name 2"},
}};

// Offsets are relative to a fleet entry. tm3Fields adds them only for entries whose type byte is a
// valid ship type.
constexpr std::array<Span, 13> kTm3Ship{{
    {tm3::kShipType, 1, "type"},
    {tm3::kShipClass, 1, "class code"},
    {tm3::kShipCrew, 2, "crew"},
    {tm3::kShipPropulsion, 1, "propulsion"},
    {tm3::kShipMaxPropulsion, 1, "maximum propulsion"},
    {tm3::kShipMaxWeight, 2, "maximum weight"},
    {tm3::kShipMaxCapacity, 2, "maximum capacity"},
    {tm3::kShipDurability, 1, "durability"},
    {tm3::kShipMaxDurability, 1, "maximum durability"},
    {tm3::kShipTurrets, 1, "turrets"},
    {tm3::kShipMaxTurrets, 1, "maximum turrets"},
    {tm3::kShipCannon, 1, "cannon"},
    {tm3::kShipFigurehead, 1, "figurehead"},
}};

// --- Side Story ------------------------------------------------------------------------------

constexpr std::array<Span, 3> kLateralRecord{{
    {lateral::kLeadership, lateral::kAbilityCount, "abilities"},
    {lateral::kSailLevel, 7, "levels, experience and age"},
    {lateral::kLearnedSkills, 1, "learned skills"},
}};
// The whole fleet slot is writable, so every slot is listed whether or not it holds a ship.
constexpr Span kLateralSlot{0, lateral::kSlotStride, "fleet slot"};
// Offsets are relative to one ship-table entry. An entry is listed only when a fleet slot points
// at it, and it is listed once for each such slot.
constexpr std::array<Span, 2> kLateralEntry{{
    {lateral::kEntryType, 1, "ship type"},
    {lateral::kEntryMaxCannons, 5, "maxima"},
}};
// Offsets are relative to each ship type record; all kShipTypeCount records are listed.
constexpr std::array<Span, 2> kLateralType{{
    {lateral::kTypeMaxTurning, 2, "turning and propulsion"},
    {lateral::kTypeRequiredCrew, 3, "crew and capacity"},
}};

// --- Helpers ---------------------------------------------------------------------------------

class FieldList final {
public:
    // Appends in call order. Nothing sorts or merges the list, so overlapping or repeated ranges
    // stay as separate entries, and fieldAt reports whichever was added first.
    void add(std::string name, std::size_t offset, std::size_t length)
    {
        m_fields.push_back({std::move(name), {offset, length}});
    }
    // Prefixes each span's name with the record label and shifts its offset by base. For example,
    // base 1000 with span {30, 1, "rig"} and label "ship slot 2" becomes "ship slot 2 rig" at
    // 1030, length 1.
    template <std::size_t N>
    void addRecord(const std::string& record, std::size_t base, const std::array<Span, N>& spans)
    {
        for (const auto& span : spans)
            add(record + " " + span.name, base + span.offset, span.length);
    }
    // Moves the collected fields out, so it is called once, after the last add.
    std::vector<WrittenField> take() { return std::move(m_fields); }

private:
    std::vector<WrittenField> m_fields;
};

// Reads past the end as 0. Lookups on a short file therefore stay in bounds, and a text field that
// runs off the end counts as terminated there.
std::uint8_t byteAt(const Bytes& file, std::size_t offset)
{
    return offset < file.size() ? file[offset] : 0;
}

// The length of the text in a field: bytes up to the first zero, at most width.
std::size_t textLength(const Bytes& file, std::size_t start, std::size_t width)
{
    std::size_t n = 0;
    // Example: width 16 with bytes 'A', 'B', 0 gives 2, and sixteen non-zero bytes give 16. The
    // terminator slot at start + width is never read.
    while (n < width && byteAt(file, start + n) != 0)
        ++n;
    return n;
}

// Zero fill after the text of a field up to and including its terminator byte.
void addTextFill(std::vector<Rewrite>& out, const Bytes& file, const TextField& field)
{
    const auto n = textLength(file, field.start, field.width);
    // With width 16 and a 5-byte text, the fill starts at start + 6 and is 11 zero bytes long,
    // ending at start + 16, the terminator slot; the zero already at start + 5 is not rewritten. A
    // text that fills the whole width adds nothing.
    if (n < field.width)
        out.push_back({field.start + n + 1, Bytes(field.width - n, 0)});
}

// Returns the first variant whose two stored bytes match the file's two signature bytes, or
// nullptr when none matches, which tm4Fields treats as a refused file.
const ProtagonistVariant* tm4Variant(const Bytes& file)
{
    for (const auto& variant : kProtagonistVariants) {
        if (byteAt(file, tm4::kSignature) == variant.byte20 &&
            byteAt(file, tm4::kSignature + 1) == variant.byte21)
            return &variant;
    }
    return nullptr;
}

std::vector<WrittenField> tm4Fields(const Bytes& file)
{
    const auto* variant = tm4Variant(file);
    // Either failing check yields the empty list that stands for a refused file. The variant
    // lookup runs before the size check, but byteAt keeps it in bounds on a short file.
    if (file.size() < tm4::kMinFileSize || !variant)
        return {};
    FieldList list;
    for (const auto& span : kTm4Fixed)
        list.add(span.name, span.offset, span.length);
    // The money offset differs per variant, so it is taken from the variant rather than from
    // kTm4Fixed.
    list.add("money", static_cast<std::size_t>(variant->moneyOffset), 4);
    for (int k = 0; k < tm4::kCharacterCount; ++k) {
        // The character at the variant's own index lives in kOwnRecord instead of its table slot;
        // every other index k sits at kCharacterTable + k * kCharacterStride.
        const auto base = k == variant->ownCharacterIndex
                              ? tm4::kOwnRecord
                              : tm4::kCharacterTable + tm4::kCharacterStride * std::size_t(k);
        list.addRecord("character " + std::to_string(k), base, kTm4Character);
    }
    for (int h = 0; h < tm4::kShipSlots; ++h) {
        const auto slot = tm4::shipSlotOffset(h);
        // The type byte is read as signed, so 0xFF and any byte of 128 or more become negative and
        // the slot counts as empty. Only types in [0, kShipTypeCount) add the slot's fields.
        const auto type = static_cast<std::int8_t>(byteAt(file, slot + tm4::kShipType));
        if (type >= 0 && type < tm4::kShipTypeCount)
            list.addRecord("ship slot " + std::to_string(h), slot, kTm4Ship);
    }
    for (int i = 0; i < tm4::kCityCount; ++i)
        list.add("city " + std::to_string(i) + " " + kTm4City.name, tm4::cityOffset(i),
                 kTm4City.length);
    for (int i = 0; i < tm4::kItemCount; ++i)
        list.add("item " + std::to_string(i) + " " + kTm4Item.name, tm4::itemOffset(i),
                 kTm4Item.length);
    return list.take();
}

std::vector<WrittenField> tm3Fields(const Bytes& file)
{
    // Tallomar 3 has no protagonist choice, so any file that is long enough gets every protagonist
    // span at its fixed offset.
    if (file.size() < kTm3MinFileSize)
        return {};
    FieldList list;
    for (const auto& span : kTm3Protagonist)
        list.add(span.name, span.offset, span.length);
    for (int i = 0; i < tm3::kFleetEntries; ++i) {
        const auto base = tm3::kFleet + tm3::kShipStride * std::size_t(i);
        // Uses the same signed test as Tallomar 4: an entry is listed only when its type byte is
        // in [0, kShipTypeCount).
        const auto type = static_cast<std::int8_t>(byteAt(file, base + tm3::kShipType));
        if (type >= 0 && type < tm3::kShipTypeCount)
            list.addRecord("ship entry " + std::to_string(i), base, kTm3Ship);
    }
    return list.take();
}

std::vector<WrittenField> lateralFields(const Bytes& file)
{
    if (file.size() < kSideStoryMinFileSize)
        return {};
    // The protagonist decides which record and which fame block are writable. Undetermined yields
    // the empty list used for a refused file.
    const auto protagonist = DetectProtagonist(SaveImage(file));
    if (protagonist == Protagonist::Undetermined)
        return {};
    const bool second = protagonist == Protagonist::Second;
    FieldList list;
    list.addRecord("protagonist", second ? lateral::kRecordSecond : lateral::kRecordFirst,
                   kLateralRecord);
    list.add("money", lateral::kMoney, 4);
    list.add("fames", second ? lateral::kFameSecond : lateral::kFameFirst, lateral::kFameBlockSize);
    for (std::size_t s = 0; s < lateral::kSlotCount; ++s) {
        const auto slot = lateral::kFleet + lateral::kSlotStride * s;
        list.add("fleet slot " + std::to_string(s), slot, kLateralSlot.length);
        // Here the index byte is unsigned, so 255, or any index at or past kShipTableEntries,
        // skips only the ship-table entry; the slot itself is still listed.
        const auto entry = byteAt(file, slot + lateral::kSlotTableIndex);
        if (entry < lateral::kShipTableEntries)
            list.addRecord("ship-table entry " + std::to_string(entry),
                           lateral::kShipTable + lateral::kEntryStride * entry, kLateralEntry);
    }
    for (std::size_t t = 0; t < lateral::kShipTypeCount; ++t)
        list.addRecord("ship type " + std::to_string(t),
                       lateral::kShipTypes + lateral::kTypeStride * t, kLateralType);
    return list.take();
}

} // namespace

// A value outside the three enumerators falls through to an empty view.
std::string_view formatName(SaveFormat format)
{
    switch (format) {
    case SaveFormat::Tallomar4:
        return "tm4";
    case SaveFormat::Tallomar3:
        return "tm3";
    case SaveFormat::SideStory:
        return "lateral";
    }
    return {};
}

// An unlisted enum value gives an empty list, the same result as a refused file.
std::vector<WrittenField> writtenFields(SaveFormat format, const Bytes& file)
{
    switch (format) {
    case SaveFormat::Tallomar4:
        return tm4Fields(file);
    case SaveFormat::Tallomar3:
        return tm3Fields(file);
    case SaveFormat::SideStory:
        return lateralFields(file);
    }
    return {};
}

std::vector<Rewrite> unavoidableRewrites(SaveFormat format, const Bytes& file)
{
    std::vector<Rewrite> out;
    // A file with no written fields gets no rewrites either, so a refused file is expected to stay
    // the same byte for byte.
    if (writtenFields(format, file).empty())
        return out;
    switch (format) {
    case SaveFormat::Tallomar4:
        for (const auto& [header, block] : kTm4HeaderCopies) {
            // Each header copy is rebuilt from the name in the protagonist block: the text up to
            // its first zero, then zeros through the header field's terminator byte. Example: a
            // 3-byte name gives those 3 bytes plus kNameWidth - 2 zeros, kNameWidth + 1 bytes in
            // all.
            const auto n = textLength(file, block, tm4::kNameWidth);
            Bytes copy(file.begin() + static_cast<std::ptrdiff_t>(block),
                       file.begin() + static_cast<std::ptrdiff_t>(block + n));
            // A name that fills its width leaves the header copy's terminator byte alone.
            if (n < tm4::kNameWidth)
                copy.resize(tm4::kNameWidth + 1, 0);
            out.push_back({header, std::move(copy)});
        }
        // The name fields' own zero fill is appended after the three header copies, and
        // savedWithoutEdits applies the rewrites in this list order.
        for (const auto& text : kTm4Texts)
            addTextFill(out, file, text);
        break;
    case SaveFormat::Tallomar3:
        for (const auto& text : kTm3Texts)
            addTextFill(out, file, text);
        break;
    case SaveFormat::SideStory:
        // A Side Story save rewrites nothing that was not edited.
        break;
    }
    return out;
}

Bytes savedWithoutEdits(SaveFormat format, const Bytes& file)
{
    // Writes each rewrite's bytes at its offset in a copy of the file, in list order; the input
    // file is not modified.
    Bytes out = file;
    for (const auto& rewrite : unavoidableRewrites(format, file))
        std::copy(rewrite.bytes.begin(), rewrite.bytes.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(rewrite.offset));
    return out;
}

// Keeps the fields' order; changesOutside sorts its own copy.
std::vector<ByteRange> rangesOf(const std::vector<WrittenField>& fields)
{
    std::vector<ByteRange> ranges;
    ranges.reserve(fields.size());
    for (const auto& field : fields)
        ranges.push_back(field.range);
    return ranges;
}

// Compares only the first min(size) bytes, skipping the allowed ranges. Example: before has 10
// bytes, after has 12, and allowed is {offset 2, length 3}; bytes 0–1 and 5–9 are compared, then
// offset 10 is added for the length change.
std::vector<std::size_t> changesOutside(const Bytes& before, const Bytes& after,
                                        const std::vector<ByteRange>& allowed, std::size_t limit)
{
    const auto byOffset = [](const ByteRange& a, const ByteRange& b) {
        return a.offset < b.offset;
    };
    std::vector<ByteRange> sorted = allowed;
    // The gap walk must visit ranges in offset order, so a copy is sorted, and input that is
    // already sorted skips the sort.
    if (!std::is_sorted(sorted.begin(), sorted.end(), byOffset))
        std::sort(sorted.begin(), sorted.end(), byOffset);
    std::vector<std::size_t> out;
    const auto common = std::min(before.size(), after.size());
    // Walk the gaps between the allowed ranges, comparing each gap as a whole first.
    std::size_t at = 0;
    // Checks the bytes [at, end), clipped to the common length. An equal gap costs one std::equal;
    // only a gap that differs is scanned byte by byte, until limit offsets have been collected.
    auto checkGap = [&](std::size_t end) {
        end = std::min(end, common);
        if (at >= end)
            return;
        if (std::equal(before.begin() + static_cast<std::ptrdiff_t>(at),
                       before.begin() + static_cast<std::ptrdiff_t>(end),
                       after.begin() + static_cast<std::ptrdiff_t>(at)))
            return;
        for (std::size_t i = at; i < end && out.size() < limit; ++i) {
            if (before[i] != after[i])
                out.push_back(i);
        }
    };
    for (const auto& range : sorted) {
        checkGap(range.offset);
        // max keeps at from moving backwards when ranges overlap or nest, so no byte inside any
        // allowed range is ever compared.
        at = std::max(at, range.offset + range.length);
    }
    // Covers the tail from the end of the last range up to the common length.
    checkGap(common);
    // The length change is reported only while there is still room under limit; once limit is
    // reached it is dropped.
    if (before.size() != after.size() && out.size() < limit)
        out.push_back(common);
    return out;
}

std::string fieldAt(const std::vector<WrittenField>& fields, std::size_t offset)
{
    // A linear scan that returns the first field, in list order, containing offset; each range's
    // end is exclusive.
    for (const auto& field : fields) {
        if (offset >= field.range.offset && offset < field.range.offset + field.range.length)
            return field.name;
    }
    return "no field";
}

} // namespace navlore::reliability
