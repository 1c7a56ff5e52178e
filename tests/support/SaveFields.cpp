#include "tests/support/SaveFields.h"

#include "tests/support/SideStoryFile.h"
#include "tests/support/Tm3File.h"
#include "tests/support/Tm4File.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

namespace navlore::reliability {

namespace {

// A span of a record: offset relative to the record start, length, name.
struct Span {
    std::size_t offset;
    std::size_t length;
    const char* name;
};

// Offsets are those of the file layouts as tests/support writes them out, never the editors' own
// tables: a wrong offset in an editor then shows up as a write outside the list.

// --- Tallomar 4 ------------------------------------------------------------------------------

// Fields at fixed offsets. The money and the character records depend on the protagonist and
// are added below.
constexpr std::array<Span, 8> kTm4Fixed{{
    {28, 1, "pair flag"},
    {48, 17, "first name (header copy)"},
    {68, 17, "middle name (header copy)"},
    {88, 17, "family name (header copy)"},
    {13871, 17, "first name"},
    {13888, 17, "family name"},
    {13905, 17, "middle name"},
    {13924, 19, "faction name"},
}};

constexpr std::array<Span, 5> kTm4Character{{
    {0, 2, "master pair"},
    {2, 6, "abilities"},
    {8, 8, "level points"},
    {19, 1, "mood"},
    {20, 5, "equipment"},
}};

// Type and sails, the rig bytes of a class rise (+30, +37, +43 .. +56), cannon, durability.
constexpr std::array<Span, 6> kTm4Ship{{
    {20, 4, "type and sails"},
    {30, 1, "rig"},
    {37, 1, "rig"},
    {43, 14, "rig"},
    {57, 1, "cannon"},
    {59, 2, "durability"},
}};

constexpr Span kTm4City{0, 18, "values and shares"};
constexpr Span kTm4Item{0, 1, "state"};

// --- Tallomar 3 ------------------------------------------------------------------------------

constexpr std::array<Span, 16> kTm3Protagonist{{
    {21, 2, "current year"},
    {25, 2, "current month and day"},
    {45, 5, "abilities"},
    {56, 27, "skill levels"},
    {83, 3, "fame"},
    {87, 3, "notoriety"},
    {95, 19, "name 1"},
    {114, 19, "name 2"},
    {139, 1, "nation"},
    {141, 1, "blood type"},
    {143, 1, "job"},
    {149, 2, "birth year"},
    {151, 2, "birth month and day"},
    {153, 3, "money"},
    {157, 3, "savings"},
    {161, 3, "debt"},
}};

constexpr std::array<Span, 13> kTm3Ship{{
    {37, 1, "type"},
    {41, 1, "class code"},
    {45, 2, "crew"},
    {49, 1, "propulsion"},
    {53, 1, "maximum propulsion"},
    {57, 2, "maximum weight"},
    {61, 2, "maximum capacity"},
    {65, 1, "durability"},
    {69, 1, "maximum durability"},
    {73, 1, "turrets"},
    {77, 1, "maximum turrets"},
    {81, 1, "cannon"},
    {83, 1, "figurehead"},
}};

// --- Side Story ------------------------------------------------------------------------------

constexpr std::array<Span, 3> kSideStoryRecord{{
    {0, 7, "abilities"},
    {8, 7, "levels, experience and age"},
    {20, 1, "learned skills"},
}};
constexpr Span kSideStorySlot{0, 9, "fleet slot"};
constexpr std::array<Span, 2> kSideStoryEntry{{
    {15, 1, "ship type"},
    {17, 5, "maxima"},
}};
constexpr std::array<Span, 2> kSideStoryType{{
    {0, 2, "turning and propulsion"},
    {3, 3, "crew and capacity"},
}};

// --- Helpers ---------------------------------------------------------------------------------

// The fields as the caller needs them: named, for messages, or as bare ranges, for the checks of
// every fuzz input (which need no name until one fails).
template <bool Named> class FieldList final {
public:
    using Field = std::conditional_t<Named, WrittenField, ByteRange>;

    // A field of its own ("money").
    void add(const char* name, std::size_t offset, std::size_t length)
    {
        add(name, kNoIndex, nullptr, offset, length);
    }
    // A field of the index-th record of a kind ("city 3 values and shares", "fleet slot 2").
    void add(const char* kind, std::size_t index, const char* name, std::size_t offset,
             std::size_t length)
    {
        if constexpr (Named)
            m_fields.push_back({nameOf(kind, index, name), {offset, length}});
        else
            m_fields.push_back({offset, length});
    }
    template <std::size_t N>
    void addRecord(const char* kind, std::size_t index, std::size_t base,
                   const std::array<Span, N>& spans)
    {
        for (const auto& span : spans)
            add(kind, index, span.name, base + span.offset, span.length);
    }
    std::vector<Field> take() { return std::move(m_fields); }

    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

private:
    static std::string nameOf(const char* kind, std::size_t index, const char* name)
    {
        std::string text = kind;
        if (index != kNoIndex)
            text += " " + std::to_string(index);
        if (name)
            text += std::string(" ") + name;
        return text;
    }

    std::vector<Field> m_fields;
};

std::uint8_t byteAt(const Bytes& file, std::size_t offset)
{
    return offset < file.size() ? file[offset] : 0;
}

const test::tm4file::Variant* tm4Variant(const Bytes& file)
{
    for (const auto& variant : test::tm4file::kVariants) {
        if (byteAt(file, 20) == variant.b20 && byteAt(file, 21) == variant.b21)
            return &variant;
    }
    return nullptr;
}

template <class List> void tm4Fields(const Bytes& file, List& list)
{
    using namespace test::tm4file;
    const auto* variant = tm4Variant(file);
    if (file.size() < kMinFileSize || !variant)
        return;
    for (const auto& span : kTm4Fixed)
        list.add(span.name, span.offset, span.length);
    list.add("money", variant->money, 4);
    for (int k = 0; k < kCharacters; ++k)
        list.addRecord("character", static_cast<std::size_t>(k),
                       characterRecord(variant->number, k), kTm4Character);
    for (int h = 0; h < kShipSlots; ++h) {
        const auto type = static_cast<std::int8_t>(byteAt(file, shipSlot(h) + 20));
        if (type >= 0 && type < kShipTypes)
            list.addRecord("ship slot", static_cast<std::size_t>(h), shipSlot(h), kTm4Ship);
    }
    for (int i = 0; i < kCities; ++i)
        list.add("city", static_cast<std::size_t>(i), kTm4City.name, city(i), kTm4City.length);
    for (int i = 0; i < kItems; ++i)
        list.add("item", static_cast<std::size_t>(i), kTm4Item.name, item(i), kTm4Item.length);
}

template <class List> void tm3Fields(const Bytes& file, List& list)
{
    using namespace test::tm3file;
    if (file.size() < kMinFileSize)
        return;
    for (const auto& span : kTm3Protagonist)
        list.add(span.name, span.offset, span.length);
    for (int i = 0; i < kFleetEntries; ++i) {
        const auto type = static_cast<std::int8_t>(byteAt(file, entry(i) + kShipType));
        if (type >= 0 && type < 8)
            list.addRecord("ship entry", static_cast<std::size_t>(i), entry(i), kTm3Ship);
    }
}

// Which protagonist a Side Story save plays: 1 or 2, 0 when it cannot be told. The one whose fame
// block alone is in use; with neither in use, the start marker (8 first, 4 second).
int sideStoryProtagonist(const Bytes& file)
{
    using namespace test::latfile;
    const auto inUse = [&file](std::size_t block) {
        for (std::size_t i = 0; i < 6; ++i) {
            if (byteAt(file, block + i) != 0)
                return true;
        }
        return false;
    };
    const bool first = inUse(kFameFirst);
    const bool second = inUse(kFameSecond);
    if (first != second)
        return first ? 1 : 2;
    if (first)
        return 0;
    const auto marker = byteAt(file, kStartMarker);
    return marker == 8 ? 1 : marker == 4 ? 2 : 0;
}

template <class List> void sideStoryFields(const Bytes& file, List& list)
{
    using namespace test::latfile;
    const int protagonist = sideStoryProtagonist(file);
    if (file.size() < kMinFileSize || protagonist == 0)
        return;
    const bool second = protagonist == 2;
    list.addRecord("protagonist", List::kNoIndex, second ? kRecordSecond : kRecordFirst,
                   kSideStoryRecord);
    list.add("money", kMoney, 4);
    list.add("fames", second ? kFameSecond : kFameFirst, 6);
    for (std::size_t s = 0; s < kSlots; ++s) {
        list.add("fleet slot", s, nullptr, slot(s), kSideStorySlot.length);
        const auto e = byteAt(file, slot(s) + kSlotTableIndex);
        if (e < kEntries)
            list.addRecord("ship-table entry", e, entry(e), kSideStoryEntry);
    }
    for (std::size_t t = 0; t < kTypes; ++t)
        list.addRecord("ship type", t, type(t), kSideStoryType);
}

template <bool Named> auto fieldsOf(const SaveFormat& format, const Bytes& file)
{
    FieldList<Named> list;
    if (format == tm4::kFormat)
        tm4Fields(file, list);
    else if (format == tm3::kFormat)
        tm3Fields(file, list);
    else if (format == sidestory::kFormat)
        sideStoryFields(file, list);
    return list.take();
}

} // namespace

std::vector<WrittenField> writtenFields(const SaveFormat& format, const Bytes& file)
{
    return fieldsOf<true>(format, file);
}

std::vector<ByteRange> writtenRanges(const SaveFormat& format, const Bytes& file)
{
    return fieldsOf<false>(format, file);
}

Bytes savedWithoutEdits(const SaveFormat&, const Bytes& file)
{
    // Nothing edited, nothing changed: a name goes back with the bytes it was read with, the
    // bytes after its terminator and Tallomar 4's header copies included.
    return file;
}

std::vector<ByteRange> rangesOf(const std::vector<WrittenField>& fields)
{
    std::vector<ByteRange> ranges;
    ranges.reserve(fields.size());
    for (const auto& field : fields)
        ranges.push_back(field.range);
    return ranges;
}

std::vector<std::size_t> changesOutside(const Bytes& before, const Bytes& after,
                                        const std::vector<ByteRange>& allowed, std::size_t limit)
{
    const auto byOffset = [](const ByteRange& a, const ByteRange& b) {
        return a.offset < b.offset;
    };
    std::vector<ByteRange> sorted = allowed;
    if (!std::is_sorted(sorted.begin(), sorted.end(), byOffset))
        std::sort(sorted.begin(), sorted.end(), byOffset);
    std::vector<std::size_t> out;
    const auto common = std::min(before.size(), after.size());
    // Walk the gaps between the allowed ranges, comparing each gap as a whole first.
    std::size_t at = 0;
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
        at = std::max(at, range.offset + range.length);
    }
    checkGap(common);
    if (before.size() != after.size() && out.size() < limit)
        out.push_back(common);
    return out;
}

std::string fieldAt(const std::vector<WrittenField>& fields, std::size_t offset)
{
    for (const auto& field : fields) {
        if (offset >= field.range.offset && offset < field.range.offset + field.range.length)
            return field.name;
    }
    return "no field";
}

} // namespace navlore::reliability
