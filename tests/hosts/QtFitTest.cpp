// Every text the program can put into a control fits the control as the Qt host lays it out on
// the offscreen platform: the template texts, every entry of every list and combo box as the
// editors fill them, the labels and captions each mode sets, the largest value each edit accepts
// or shows after a maximum, and every advice of the coin game.

#include "hosts/qt/QtHost.h"

#include "features/minigames/Solvers.h"
#include "framework/Framework.h"
#include "res/resource.h"
#include "features/shell/Navlore.h"
#include "features/tallomar4/NavloreView.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFile.h"
#include "tests/hosts/QtTestApp.h"
#include "tests/support/Tm4File.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace navlore {
namespace {

QApplication& app()
{
    return test::qtTestApp();
}

QString qs(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// template id -> control index -> texts
using Texts = std::map<int, std::map<int, std::set<std::string>>>;

void collect(const Window& w, Texts& texts, bool edits = true)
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

void add(Texts& texts, int templateId, int id, std::initializer_list<std::string> values)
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
void collectForm(Texts& texts)
{
    test::RecordingHost host;
    test::TempDir dir;
    CNavloreView view;
    view.OnInitialUpdate();
    host.fileAnswers.push_back(dir.write("savedat9.tm4", test::Tm4Image(1).bytes()));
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
void collectDialogs(Texts& texts)
{
    test::RecordingHost host;
    CNavloreApp application;
    for (const auto& [id, t] : resources().dialogs) {
        if (t.hasStyle("child"))
            continue;
        host.modalActions.push_back([&texts](CDialog& dialog) { collect(dialog, texts); });
        application.createDialog(id)->DoModal();
    }
}

// Texts that come from save files and the widest numbers each edit takes.
void addValues(Texts& texts)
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
    const std::pair<int, const char*> lateral[] = {
        {1000, "255"},   {1001, "255"},       {1002, "255"},   {1003, "255"},   {1004, "255"},
        {1065, "255"},   {1066, "255"},       {1067, "255"},   {1068, "255"},   {1069, "9999"},
        {1070, "9999"},  {1080, "100000000"}, {1081, "255"},   {1134, "50000"}, {1135, "50000"},
        {1136, "50000"}, {1137, "255"},       {1138, "255"},   {1141, "1000"},  {1142, "1000"},
        {1143, "255"},   {1144, "255"},       {1145, "255"},   {1146, "255"},   {1147, "255"},
        {1148, "255"},   {1149, "255"},       {1173, "32767"}, {1174, "32767"}};
    for (const auto& [id, value] : lateral)
        add(texts, 143, id, {value});
    add(texts, 143, 1171, {syllables(6)});
    add(texts, 143, 1172, {syllables(6)});
    add(texts, 143, 1060, {syllables(7)});
}

// An edit shows text whole when Qt did not have to scroll it to show its end.
QRect cursorRect(const QLineEdit& edit)
{
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

bool editShowsWhole(QLineEdit& edit)
{
    edit.setCursorPosition(0);
    (void)edit.grab();
    const int start = cursorRect(edit).left();
    edit.setCursorPosition(static_cast<int>(edit.text().size()));
    (void)edit.grab();
    const int end = cursorRect(edit).left();
    const QRect cursor = cursorRect(edit);
    const bool whole = end - start == edit.fontMetrics().horizontalAdvance(edit.text()) &&
                       cursor.top() >= 0 && cursor.bottom() < edit.height();
    edit.setCursorPosition(0);
    return whole;
}

// Why text does not fit control index of window w as drawn in widget, or "" when it fits.
std::string misfit(Window& w, QWidget& root, int index, const std::string& text)
{
    auto& c = w.controls()[static_cast<std::size_t>(index)];
    QWidget* widget = controlWidget(root, index);
    if (!widget)
        return "no widget";
    const QFontMetrics fm(widget->font());
    const QString q = qs(text);
    auto sizes = [](QSize need, QSize room) {
        return std::to_string(need.width()) + "x" + std::to_string(need.height()) + " in " +
               std::to_string(room.width()) + "x" + std::to_string(room.height());
    };
    switch (c.kind) {
    case ControlKind::Static: {
        if (c.id != -1)
            w.setText(c.id, text);
        auto* label = static_cast<QLabel*>(widget);
        const QSize room = label->contentsRect().size();
        QSize need;
        if (label->wordWrap()) {
            // Lines as the label breaks them, each as high as the layout makes it.
            const QRect r = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                            Qt::TextWordWrap | Qt::AlignLeft, label->text());
            need = QSize(r.width(), std::max(r.height(), label->heightForWidth(room.width())));
        } else {
            // One line: its advance, and the font's cell (ascent and descent).
            need = QSize(fm.horizontalAdvance(label->text()), fm.height());
        }
        if (need.width() > room.width() || need.height() > room.height())
            return sizes(need, room);
        return {};
    }
    case ControlKind::Edit: {
        w.setText(c.id, text);
        auto* edit = static_cast<QLineEdit*>(widget);
        if (!editShowsWhole(*edit))
            return sizes(QSize(fm.horizontalAdvance(q), fm.height()), edit->size());
        return {};
    }
    case ControlKind::Button:
    case ControlKind::DefButton:
    case ControlKind::Radio: {
        auto* button = static_cast<QAbstractButton*>(widget);
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = q;
        const QRect room = button->style()->subElementRect(c.kind == ControlKind::Radio
                                                               ? QStyle::SE_RadioButtonContents
                                                               : QStyle::SE_PushButtonContents,
                                                           &opt, button);
        const QSize need = fm.size(Qt::TextShowMnemonic, q);
        if (need.width() > room.width() || need.height() > button->height())
            return sizes(need, room.size());
        return {};
    }
    case ControlKind::GroupBox: {
        const int room = widget->width() - 2 * fm.averageCharWidth();
        if (fm.horizontalAdvance(q) + 2 > room)
            return sizes(QSize(fm.horizontalAdvance(q) + 2, fm.height()), QSize(room, 0));
        return {};
    }
    case ControlKind::ListBox: {
        auto* list = static_cast<QListWidget*>(widget);
        // The viewport takes its place inside the frame on the list's first resize event, which
        // a window not shown has not had yet.
        QResizeEvent resized(list->size(), list->size());
        QApplication::sendEvent(list, &resized);
        list->clear();
        list->addItem(q);
        const int need = list->sizeHintForColumn(0);
        if (need > list->viewport()->width())
            return sizes(QSize(need, 0), list->viewport()->size());
        return {};
    }
    case ControlKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(widget);
        if (auto* edit = combo->lineEdit()) {
            edit->setText(q);
            if (!editShowsWhole(*edit))
                return sizes(QSize(fm.horizontalAdvance(q), fm.height()), edit->size());
            return {};
        }
        combo->clear();
        combo->addItem(q);
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.currentText = q;
        const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                          QStyle::SC_ComboBoxEditField, combo);
        // Fusion draws the face's text one pixel inside the edit field on each side.
        const QSize need(fm.horizontalAdvance(q) + 2, fm.height());
        if (need.width() > room.width() || need.height() > room.height())
            return sizes(need, room.size());
        return {};
    }
    case ControlKind::Icon:
        return {};
    }
    return {};
}

TEST(QtFitTest, EveryTextFitsItsControl)
{
    app();
    Texts texts;
    collectForm(texts);
    collectDialogs(texts);
    addValues(texts);

    std::vector<std::string> misfits;
    for (const auto& [id, t] : resources().dialogs) {
        Window w(id);
        auto widget = createWindowWidget(w);
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            std::set<std::string> all = texts[id][static_cast<int>(i)];
            all.insert(t.controls[i].text);
            for (const auto& text : all) {
                if (text.empty())
                    continue;
                const auto why = misfit(w, *widget, static_cast<int>(i), text);
                if (!why.empty())
                    misfits.push_back(std::to_string(id) + " #" + std::to_string(i) + " (" +
                                      std::to_string(t.controls[i].id) + ") \"" + text +
                                      "\": " + why);
            }
        }
    }
    std::string report;
    for (const auto& m : misfits)
        report += m + "\n";
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit:\n" << report;
}

} // namespace
} // namespace navlore
