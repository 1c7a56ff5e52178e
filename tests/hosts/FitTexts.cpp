#include "tests/hosts/FitTexts.h"

#include "features/minigames/Solvers.h"
#include "features/shell/Navlore.h"
#include "features/tallomar4/NavloreView.h"
#include "framework/Framework.h"
#include "res/resource.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <vector>

namespace navlore::test {
namespace {

void collect(const Window& w, FitTexts& texts, bool edits = true)
{
    auto& byIndex = texts[w.templateId()];
    for (std::size_t i = 0; i < w.controls().size(); ++i) {
        const auto& c = w.controls()[i];
        if (!edits && c.kind == ControlKind::Edit)
            continue;
        if (!c.text.empty())
            byIndex[static_cast<int>(i)].insert(c.text);
        for (const auto& item : c.items)
            byIndex[static_cast<int>(i)].insert(item);
    }
}

void add(FitTexts& texts, int templateId, int id, std::initializer_list<std::string> values)
{
    const int index = Window(templateId).indexOf(id);
    ASSERT_GE(index, 0) << templateId << " " << id;
    texts[templateId][index].insert(values);
}

std::string syllables(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "한";
    return s;
}

// The main form driven through every mode and every list entry of a Tallomar 4 save, with the
// maximum pressed on each. The save's bytes are filler, so its numbers are not what a game
// writes: the edits' widest values are those of addValues.
void collectForm(FitTexts& texts)
{
    RecordingHost host;
    TempDir dir;
    CNavloreView view;
    view.OnInitialUpdate();
    host.fileAnswers.push_back(dir.write("savedat9.tm4", Tm4Image(1).bytes()));
    view.OnFileOpen();
    collect(view, texts, false);
    for (int button : {IDC_BTN_CHARACTER, IDC_BTN_FLEET, IDC_BTN_CITY, IDC_BTN_ITEM}) {
        view.userClick(button);
        collect(view, texts, false);
        for (int k = 0; k < view.getCount(IDC_LIST); ++k) {
            view.userSelect(IDC_LIST, k);
            collect(view, texts, false);
            view.userClick(IDC_MAXIMUM);
            collect(view, texts);
        }
        for (int radio : {IDC_SHARE_TAKE, IDC_SHARE_MONOPOLY}) {
            view.userClick(radio);
            collect(view, texts, false);
        }
    }
}

// Each dialog as it first appears (the editors fill their tables then).
void collectDialogs(FitTexts& texts)
{
    RecordingHost host;
    CNavloreApp application;
    for (const auto& [id, t] : resources().dialogs) {
        if (t.hasStyle("child"))
            continue;
        host.modalActions.push_back([&texts](CDialog& dialog) { collect(dialog, texts); });
        application.createDialog(id)->DoModal();
    }
}

// Texts that come from save files and the widest numbers each edit takes.
void addValues(FitTexts& texts)
{
    const auto name8 = syllables(8), name9 = syllables(9);
    // Main form: names of 16 and faction name of 18 code page 949 bytes, the money limit, the
    // city maximum, investments, abilities and percents up to 100, save slot 10.
    add(texts, 101, 1000, {name8});
    add(texts, 101, 1001, {name8});
    add(texts, 101, 1002, {name8});
    add(texts, 101, 1003, {"99999999"});
    add(texts, 101, 1004, {name9});
    for (int id : {1065, 1067})
        add(texts, 101, id, {"9999"});
    for (int id : {1066, 1068})
        add(texts, 101, id, {"999999"});
    for (int id : {1069, 1070, 1080, 1081, 1082})
        add(texts, 101, id, {"100"});
    for (int id : {1103, 1104, 1105})
        add(texts, 101, id, {name9});
    add(texts, 101, 1032, {"10"});
    // Tallomar 3: the ranges of its data exchange, names and ship names of 18 bytes.
    const std::pair<int, const char*> tm3[] = {
        {1000, "1700"},  {1001, "12"},      {1002, "31"},      {1065, "1700"},    {1066, "12"},
        {1067, "31"},    {1068, "1000000"}, {1069, "1000000"}, {1070, "1000000"}, {1080, "255"},
        {1081, "255"},   {1134, "255"},     {1135, "255"},     {1136, "255"},     {1137, "99999"},
        {1138, "99999"}, {1141, "1000"},    {1142, "255"},     {1143, "255"},     {1144, "64000"},
        {1145, "64000"}, {1146, "255"},     {1147, "255"},     {1148, "255"},     {1149, "255"}};
    for (const auto& [id, value] : tm3)
        add(texts, 139, id, {value});
    add(texts, 139, 1003, {name9});
    add(texts, 139, 1004, {name9});
    add(texts, 139, 1140, {name9});
    // Sphinx quiz: every number up to 32000.
    for (int id : {1154, 1155, 1156, 1157, 1158, 1159, 1160, 1161, 1162, 1163, 1164})
        add(texts, 140, id, {"32000"});
    // Coin game: up to 32000 coins, and the advice from both starts for the counts of one and
    // of five digits (the advice changes with the count modulo 4 and the count's digits).
    add(texts, 142, 1169, {"32000"});
    std::vector<int> counts;
    for (int coins = 0; coins < 12; ++coins)
        counts.push_back(coins);
    for (int coins = 31988; coins <= 32000; ++coins)
        counts.push_back(coins);
    for (int first : {0, 1}) {
        for (int coins : counts) {
            const auto advice = adviseCoinGame(first, coins);
            ASSERT_TRUE(advice);
            add(texts, 142, 1167, {advice->result});
            add(texts, 142, 1168, {advice->advice});
        }
    }
    // Side Story: the ranges of its data exchange, names of 12 and ship names of 14 bytes.
    const std::pair<int, const char*> sideStory[] = {
        {1000, "255"},   {1001, "255"},       {1002, "255"},   {1003, "255"},   {1004, "255"},
        {1065, "255"},   {1066, "255"},       {1067, "255"},   {1068, "255"},   {1069, "9999"},
        {1070, "9999"},  {1080, "100000000"}, {1081, "255"},   {1134, "50000"}, {1135, "50000"},
        {1136, "50000"}, {1137, "255"},       {1138, "255"},   {1141, "1000"},  {1142, "1000"},
        {1143, "255"},   {1144, "255"},       {1145, "255"},   {1146, "255"},   {1147, "255"},
        {1148, "255"},   {1149, "255"},       {1173, "32767"}, {1174, "32767"}};
    for (const auto& [id, value] : sideStory)
        add(texts, 143, id, {value});
    add(texts, 143, 1171, {syllables(6)});
    add(texts, 143, 1172, {syllables(6)});
    add(texts, 143, 1060, {syllables(7)});

    // The restore dialog: a save's path as Windows gives it, the lines about it, and the widest
    // backup row (the largest backup, a sequence number, the same as the file).
    const std::string save = "C:\\Users\\플레이어\\Documents\\Tallomar4\\savedat1.tm4";
    add(texts, IDD_RESTORE, IDC_RESTORE_SAVE, {save, "savedat1.tm4 (폴더가 기록되지 않은 백업)"});
    add(texts, IDD_RESTORE, IDC_RESTORE_TARGET,
        {"복원할 곳: " + save + " (33,037바이트)",
         "복원할 곳: " + save + "\n파일을 연 뒤에 내용이 바뀌었습니다. 다시 여십시오.",
         "원래 폴더가 기록되지 않은 백업입니다. 복원할 때 세이브파일을 고릅니다.",
         "이 게임의 백업이 없습니다."});
    add(texts, IDD_RESTORE, IDC_RESTORE_LIST,
        {"2026-12-13 04:21:50 (9999)  16,777,216바이트  지금 파일과 같음", "(백업 없음)"});

    // The settings: the most backups kept.
    add(texts, 146, 1602, {"999"});
}

} // namespace

FitTexts everyControlText()
{
    FitTexts texts;
    collectForm(texts);
    collectDialogs(texts);
    addValues(texts);
    for (const auto& [id, t] : resources().dialogs) {
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            if (!t.controls[i].text.empty())
                texts[id][static_cast<int>(i)].insert(t.controls[i].text);
        }
    }
    return texts;
}

} // namespace navlore::test
