// The command line for saves and the field lists under it, over generated saves of each format:
// what set writes is what diff and the field lists name, show's JSON applied changes nothing, and
// a value is refused as the editor refuses it, with nothing written.

#include "app/SaveCommands.h"

#include "core/Cp949.h"
#include "core/Json.h"
#include "core/UserData.h"
#include "features/SaveFields.h"
#include "formats/FormatRegistry.h"
#include "res/resource.h"
#include "tests/reliability/EditorDriver.h"
#include "tests/reliability/SaveGenerators.h"
#include "tests/support/Formats.h"
#include "tests/support/LockHolder.h"
#include "tests/support/TempFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace navlore {
namespace {

using reliability::Rng;
using test::readFile;
using test::TempDir;

struct Run {
    int code = 0;
    std::string out, err;
};

Run command(std::vector<std::string> args, const std::string& input = {})
{
    args.insert(args.begin(), "navlore");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = runSaveCommand(args, in, out, err);
    return {code, out.str(), err.str()};
}

std::unique_ptr<AnyWorkingCopy> loaded(const SaveFormat& format, const std::string& path)
{
    auto copy = format.newWorkingCopy();
    EXPECT_EQ(copy->load(path), FileError::None) << path;
    return copy;
}

// A new value for field, other than the one it holds, that the editor takes: a number within its
// range, a code page 949 text that fits, the number of another entry of a choice. nullopt for a
// field with one value only.
std::optional<std::string> newValue(const SaveField& field, Rng& rng)
{
    const auto now = field.value();
    if (field.kind == FieldKind::Text) {
        for (;;) {
            const auto bytes = reliability::randomName(rng, field.maxBytes ? field.maxBytes : 12);
            if (bytes != now.text && !bytes.empty())
                return cp949::decode(bytes);
        }
    }
    if (field.kind == FieldKind::Choice) {
        std::vector<long long> others;
        for (const auto& choice : *field.choices) {
            if (!choice.shownOnly && choice.number != now.number)
                others.push_back(choice.number);
        }
        if (others.empty())
            return std::nullopt;
        return std::to_string(others[rng.below(static_cast<std::uint32_t>(others.size()))]);
    }
    if (field.min == field.max)
        return std::nullopt;
    for (;;) {
        const auto value = field.min + static_cast<long long>(rng.below(
                                           static_cast<std::uint32_t>(field.max - field.min + 1)));
        if (value != now.number)
            return std::to_string(value);
    }
}

class SaveCommandsTest : public ::testing::TestWithParam<const SaveFormat*> {
protected:
    const SaveFormat& format() const { return *GetParam(); }
    const char* fileName() const { return test::facts(format()).fileName; }
    TempDir dir;
    TempDir beforeDir; // a copy under the same name, for diff to know the game by
};

// Random edits by set: the file then differs from the one before in exactly the fields set, with
// the values set, and in no byte outside the fields; diff --json says so, and its JSON applied to
// the file before makes it the file after, byte for byte.
TEST_P(SaveCommandsTest, SetWritesExactlyTheFieldsThatDiffLists)
{
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Rng rng(seed * 7 + static_cast<std::uint64_t>(test::formatIndex(format())));
        const auto original = reliability::generateSave(format(), rng);
        const auto before = beforeDir.write(fileName(), original);
        const auto path = dir.write(fileName(), original);
        const auto copy = loaded(format(), path);
        const auto fields = saveFields(*copy);
        ASSERT_FALSE(fields.empty());

        std::map<std::string, std::string> edits; // name → value typed
        const int count = rng.between(1, 5);
        for (int i = 0; i < count; ++i) {
            const auto& field = fields[rng.below(static_cast<std::uint32_t>(fields.size()))];
            const auto value = field.readOnly ? std::nullopt : newValue(field, rng);
            if (value && !edits.contains(field.name))
                edits[field.name] = *value;
        }
        if (edits.empty())
            continue;
        std::vector<std::string> args{"set", path};
        for (const auto& [name, value] : edits)
            args.push_back(name + "=" + value);
        const auto set = command(args);
        ASSERT_EQ(set.code, kCommandDone) << set.err;

        const auto after = loaded(format(), path);
        std::map<std::string, std::string> listed;
        // A choice is set by its number, as diff's JSON gives it.
        const auto typed = [](const FieldDifference& d, const FieldValue& value) {
            return d.kind == FieldKind::Choice ? std::to_string(value.number)
                                               : shownValue(d.kind, value);
        };
        for (const auto& d : fieldDifferences(*copy, *after)) {
            ASSERT_TRUE(d.before && d.after) << d.name;
            EXPECT_EQ(typed(d, *d.before), typed(d, findField(fields, d.name)->value()));
            listed[d.name] = typed(d, *d.after);
        }
        EXPECT_EQ(listed, edits);

        const auto diff = command({"diff", before, path, "--json"});
        EXPECT_EQ(diff.code, edits.empty() ? kCommandDone : kSavesDiffer) << diff.err;
        const auto json = readJson(diff.out);
        ASSERT_TRUE(json) << diff.out;
        std::map<std::string, std::string> named;
        for (const auto& item : json->member("fields")->items)
            named[item.member("name")->text] = item.member("new")->text;
        EXPECT_EQ(named, edits);
        EXPECT_EQ(json->member("otherBytes")->text, "0");

        const auto apply = command({"apply", before, "-"}, diff.out);
        ASSERT_EQ(apply.code, kCommandDone) << apply.err;
        EXPECT_EQ(readFile(before), readFile(path));
    }
}

// show --json fed to apply changes no byte of a save, whatever its other bytes hold and values
// outside what the editor takes included; diff of the save with itself lists nothing.
TEST_P(SaveCommandsTest, ShowAppliedChangesNoByte)
{
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Rng rng(seed * 13 + static_cast<std::uint64_t>(test::formatIndex(format())));
        auto original = reliability::generateSave(format(), rng);
        // Every other save with the largest money its field holds: beyond what the editor takes
        // (and for Tallomar 4 and Side Story beyond a signed 32-bit number), it goes back as read.
        if (seed % 2 == 0) {
            const auto& facts = test::facts(format());
            std::fill_n(original.begin() + static_cast<std::ptrdiff_t>(facts.moneyAt(original)),
                        facts.moneyWidth, 0xFF);
        }
        const auto path = dir.write(fileName(), original);
        const auto show = command({"show", path, "--json"});
        ASSERT_EQ(show.code, kCommandDone) << show.err;
        ASSERT_TRUE(readJson(show.out)) << show.out;
        const auto apply = command({"apply", path, "-"}, show.out);
        EXPECT_EQ(apply.code, kCommandDone) << apply.err;
        EXPECT_EQ(readFile(path), original);
        const auto same = command({"diff", path, path});
        EXPECT_EQ(same.code, kCommandDone);
        EXPECT_EQ(same.out, "# 항목 밖에서 다른 바이트: 0\n");
    }
}

// A field set by name lands where the file layout keeps that value (the layouts written out in
// tests/support, not the editors' tables), and no other byte of the save changes.
TEST_P(SaveCommandsTest, AFieldSetLandsWhereTheFileKeepsIt)
{
    using namespace test;
    // The first fleet entry of a Tallomar 3 save that holds a ship (type byte 0..7): ship 1.
    const auto firstTm3Ship = [](const Bytes& file) {
        for (int i = 0; i < tm3file::kFleetEntries; ++i) {
            if (static_cast<std::int8_t>(file[tm3file::entry(i) + tm3file::kShipType]) >= 0 &&
                file[tm3file::entry(i) + tm3file::kShipType] <= 7)
                return tm3file::entry(i);
        }
        ADD_FAILURE() << "a save without ships";
        return std::size_t{0};
    };
    struct Case {
        std::string_view format;
        std::string assignment;
        std::function<std::size_t(const Bytes&)> offset;
        Bytes bytes; // little-endian
    };
    const Case cases[] = {
        {"tm4",
         "characters[73].luck=42",
         [](const Bytes&) { return tm4file::tableRecord(72) + 7; },
         {42}},
        {"tm4",
         "cities[97].armamentInvestment=123456",
         [](const Bytes&) { return tm4file::city(96) + 8; },
         {0x40, 0xE2, 0x01, 0x00}},
        // A text is written zero-filled through its terminator (18 bytes and one).
        {"tm4",
         "protagonist.factionName=ABC",
         [](const Bytes&) { return tm4file::kFactionName; },
         {'A', 'B', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A choice by the text its combo box or radio button shows, or by its number.
        {"tm4", "items[3].owned=예", [](const Bytes&) { return tm4file::item(2); }, {4}},
        {"tm4", "characters[73].mood=5", [](const Bytes&) { return tm4file::tableRecord(72) + 19; },
         {5}},
        {"tm3", "languages[1].level=3", [](const Bytes&) { return tm3file::kSkillLevel + 13; },
         {3}},
        {"tm3", "protagonist.job=정복자", [](const Bytes&) { return tm3file::kJob; }, {3}},
        {"sidestory", "ships[1].cannon=캐논",
         [](const Bytes&) { return latfile::slot(0) + latfile::kSlotCannonCode; }, {22}},
        {"tm3",
         "protagonist.savings=70000",
         [](const Bytes&) { return tm3file::kSavings; },
         {0x70, 0x11, 0x01}},
        {"tm3", "protagonist.intellect=9", [](const Bytes&) { return tm3file::kAbility + 1; }, {9}},
        {"tm3",
         "ships[1].crew=999",
         [&](const Bytes& file) { return firstTm3Ship(file) + tm3file::kShipCrew; },
         {0xE7, 0x03}},
        {"sidestory",
         "protagonist.money=99999999",
         [](const Bytes&) { return latfile::kMoney; },
         {0xFF, 0xE0, 0xF5, 0x05}},
        {"sidestory",
         "ships[1].crew=999",
         [](const Bytes&) { return latfile::slot(0) + latfile::kSlotCrew; },
         {0xE7, 0x03}},
        {"sidestory",
         "shipTypes[25].maxCapacity=30000",
         [](const Bytes&) { return latfile::type(24) + latfile::kTypeMaxCapacity; },
         {0x30, 0x75}},
    };
    Rng rng(99);
    const auto original = reliability::generateSave(format(), rng);
    for (const auto& c : cases) {
        if (c.format != format().id)
            continue;
        SCOPED_TRACE(c.assignment);
        const auto path = dir.write(fileName(), original);
        const auto set = command({"set", path, c.assignment});
        ASSERT_EQ(set.code, kCommandDone) << set.err;
        auto expected = original;
        std::copy(c.bytes.begin(), c.bytes.end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(c.offset(original)));
        EXPECT_EQ(readFile(path), expected);
    }
}

// What each editor's combo boxes, lists, radio buttons and buttons change, saved through the
// editor, is all in fields: diff of the file before and after counts no other byte, lists the
// choices by name, and its JSON applied to the file before makes it the file after.
TEST_P(SaveCommandsTest, FormChoicesAreAllInFields)
{
    struct Step {
        enum { Click, Select } kind;
        int control, index = 0;
    };
    struct Case {
        std::string_view format;
        std::vector<Step> steps;
        std::vector<std::string> named; // fields the steps change in each of the saves below
    };
    using S = Step;
    const Case cases[] = {
        {"tm4",
         {{S::Click, IDC_BTN_CHARACTER}, {S::Select, IDC_LIST, 1}, {S::Select, IDC_COMBO1, 3},
          {S::Select, IDC_COMBO6, 6}, {S::Select, IDC_COMBO7, 11}, {S::Click, IDC_NOT_RECRUITED},
          {S::Click, IDC_APPLY},
          {S::Click, IDC_BTN_FLEET}, {S::Select, IDC_LIST, 0}, {S::Select, IDC_COMBO1, 38},
          {S::Select, IDC_COMBO2, 5}, {S::Select, IDC_COMBO5, 5}, {S::Click, IDC_APPLY},
          {S::Click, IDC_BTN_CITY}, {S::Select, IDC_LIST, 4}, {S::Click, IDC_SHARE_MONOPOLY},
          {S::Click, IDC_APPLY},
          {S::Click, IDC_BTN_ITEM}, {S::Select, IDC_LIST, 2}, {S::Click, IDC_ITEM_OWNED},
          {S::Select, IDC_LIST, 3}, {S::Click, IDC_ITEM_NOT_OWNED},
          {S::Click, IDC_PAIR_DATA}},
         {"characters[2].level", "characters[2].weapon", "ships[1].type", "ships[1].sail1",
          "cities[5].share1"}},
        {"tm3",
         {{S::Select, IDC_TM3_BLOOD_TYPE, 3}, {S::Select, IDC_TM3_NATION, 0},
          {S::Select, IDC_TM3_JOB, 3}, {S::Select, IDC_TM3_SKILL_LIST, 20},
          {S::Select, IDC_TM3_SKILL_LEVEL, 3}, {S::Select, IDC_TM3_SHIP_LIST, 0},
          {S::Select, IDC_TM3_SHIP_TYPE, 7}, {S::Select, IDC_TM3_CANNON, 3},
          {S::Select, IDC_TM3_FIGUREHEAD, 35}},
         {"ships[1].type", "ships[1].figurehead"}},
        {"sidestory",
         {{S::Click, IDC_LAT_LEARN_ALL}, {S::Select, IDC_LAT_SHIP_LIST, 0},
          {S::Select, IDC_LAT_SHIP_TYPE, 24}, {S::Select, IDC_LAT_CANNON, 7}},
         {"protagonist.learnAllSkills", "ships[1].type", "ships[1].cannon"}},
    };
    for (const auto& c : cases) {
        if (c.format != format().id)
            continue;
        for (std::uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            Rng rng(seed * 31 + static_cast<std::uint64_t>(test::formatIndex(format())));
            const auto original = reliability::generateSave(format(), rng);
            const auto before = beforeDir.write(fileName(), original);
            const auto path = dir.write(fileName(), original);
            reliability::EditorDriver editor(format());
            ASSERT_TRUE(editor.open(path, [&](reliability::OpenEditor& e) {
                for (const auto& step : c.steps) {
                    if (step.kind == Step::Click)
                        e.window.userClick(step.control);
                    else
                        e.window.userSelect(step.control, step.index);
                }
                e.save();
            }));
            ASSERT_NE(readFile(path), original);

            const auto diff = command({"diff", before, path, "--json"});
            EXPECT_EQ(diff.code, kSavesDiffer) << diff.err;
            const auto json = readJson(diff.out);
            ASSERT_TRUE(json) << diff.out;
            EXPECT_EQ(json->member("otherBytes")->text, "0") << diff.out;
            std::set<std::string> named;
            for (const auto& item : json->member("fields")->items)
                named.insert(item.member("name")->text);
            for (const auto& name : c.named)
                EXPECT_TRUE(named.contains(name)) << name << '\n' << diff.out;

            const auto apply = command({"apply", before, "-"}, diff.out);
            ASSERT_EQ(apply.code, kCommandDone) << apply.err;
            EXPECT_EQ(readFile(before), readFile(path));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveCommandsTest, ::testing::ValuesIn(saveFormats()),
                         test::FormatName{});

// A value refused by set and by apply with the editor's own message, and nothing written: no byte
// of the save, no backup. Where the editor has the field as an edit box (control), typing the
// value there and saving shows the same message. The last assignment is the refused one.
TEST(SaveCommandsRefusalTest, RefusedAsTheEditorRefusesAndNothingIsWritten)
{
    struct Case {
        const SaveFormat& format;
        int control; // 0: no edit box takes it as typed
        std::vector<std::string> assignments;
        const char* message;
    };
    const Case cases[] = {
        {tm4::kFormat,
         IDC_MONEY,
         {"protagonist.money=100000000"},
         "0와(과) 99999999 사이의 정수를 입력하십시오."},
        {tm4::kFormat,
         IDC_FACTION_NAME,
         {"protagonist.factionName=세력😀"},
         "코드 페이지 949로 나타낼 수 없는 문자가 있습니다."},
        // The edit box takes no more than 16 bytes: typing never gets so far.
        {tm4::kFormat,
         0,
         {"protagonist.firstName=ABCDEFGHIJKLMNOPQ"},
         "16 이하의 문자를 입력하십시오."},
        // The mode keeps a changed value to 0..100 on screen; the command line refuses it.
        {tm4::kFormat,
         0,
         {"protagonist.money=5", "characters[3].vitality=101"},
         "0와(과) 100 사이의 정수를 입력하십시오."},
        {tm4::kFormat, 0, {"characters[74].vitality=1"}, "알 수 없는 항목입니다: characters[74]"},
        // A choice takes one of its entries, and not one the form only shows.
        {tm4::kFormat, 0, {"items[1].owned=2"}, "다음 중 하나를 고르십시오: 0 아니요, 4 예"},
        {tm4::kFormat,
         0,
         {"characters[2].recruit=비등용", "characters[2].recruit=등용불가"},
         "다음 중 하나를 고르십시오: 0 등용, 1 비등용"},
        {tm3::kFormat,
         IDC_TM3_CUR_YEAR,
         {"protagonist.currentYear=1469"},
         "1470와(과) 1700 사이의 정수를 입력하십시오."},
        {tm3::kFormat,
         IDC_TM3_MONEY,
         {"protagonist.debt=0", "protagonist.money=12a"},
         "정수를 입력하십시오."},
        {sidestory::kFormat,
         IDC_LAT_LEADERSHIP,
         {"protagonist.leadership=256"},
         "0와(과) 255 사이의 정수를 입력하십시오."},
        {sidestory::kFormat,
         IDC_LAT_MONEY,
         {"protagonist.money=100000001"},
         "0와(과) 100000000 사이의 정수를 입력하십시오."},
        {sidestory::kFormat,
         0,
         {"protagonist.name1=가나"},
         "이 항목은 읽기만 하고 바꿀 수 없습니다."},
    };
    TempDir dir;
    Rng rng(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignments.back());
        const auto original = reliability::generateSave(c.format, rng);
        const auto path = dir.write(test::facts(c.format).fileName, original);

        std::vector<std::string> args{"set", path};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());
        const auto set = command(args);
        EXPECT_EQ(set.code, kChangeRefused);
        EXPECT_NE(set.err.find(c.message), std::string::npos) << set.err;

        std::string changes = "{\"fields\":[";
        for (const auto& assignment : c.assignments) {
            const auto equals = assignment.find('=');
            changes += (changes.back() == '[' ? "" : ",") + std::string("{\"name\":") +
                       jsonString(assignment.substr(0, equals)) +
                       ",\"value\":" + jsonString(assignment.substr(equals + 1)) + "}";
        }
        const auto apply = command({"apply", path, "-"}, changes + "]}");
        EXPECT_EQ(apply.code, kChangeRefused);
        EXPECT_EQ(apply.err, set.err);
        EXPECT_EQ(readFile(path), original);
        EXPECT_FALSE(
            std::filesystem::exists(std::filesystem::u8path(userDataFolder()) / "backups"));

        if (c.control == 0)
            continue;
        reliability::EditorDriver editor(c.format);
        const auto equals = c.assignments.back().find('=');
        ASSERT_TRUE(editor.open(path, [&](reliability::OpenEditor& e) {
            ASSERT_TRUE(e.window.userType(c.control, c.assignments.back().substr(equals + 1)));
            e.save();
        }));
        EXPECT_EQ(editor.host.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(readFile(path), original);
    }
}

#ifndef _WIN32
// set saves through the editors' save session: a save another program holds locked is not
// written, and the session's reason is told.
TEST(SaveCommandsSessionTest, ALockedSaveIsNotWritten)
{
    TempDir dir;
    Rng rng(3);
    const auto original = reliability::generateSave(tm3::kFormat, rng);
    const auto path = dir.write("savedata.cds", original);
    test::LockHolder holder(path);
    ASSERT_TRUE(holder.locked());
    const auto set = command({"set", path, "protagonist.luck=7", "protagonist.fame=8"});
    EXPECT_EQ(set.code, kSaveNotWritten);
    EXPECT_NE(set.err.find("파일에 저장할 수 없습니다.\n다른 프로그램이 파일을 쓰고 있습니다."),
              std::string::npos)
        << set.err;
    EXPECT_EQ(readFile(path), original);
}
#endif

} // namespace
} // namespace navlore
