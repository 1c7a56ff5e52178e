#pragma once

#include "core/Cp949.h"
#include "features/tallomar4/NameTables.h"
#include "features/tallomar4/NavloreView.h"
#include "res/resource.h"
#include "tests/support/ByteAssertions.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/SaveFields.h"
#include "tests/support/TempFile.h"
#include "tests/support/Tm4File.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace navlore::test {

// Code page 949 bytes of a UTF-8 text (the test's own texts always have them).
inline std::string cp949Bytes(const std::string& utf8)
{
    return cp949::encode(utf8).value();
}

// The name tables in use now.
inline NameTables tablesInUse()
{
    return {characterNames(), itemNames(), factionNames(), protagonistNames(), nameTableProblems()};
}

// Puts tables in use while it lives, and then those that were in use before.
class ScopedNameTables final {
public:
    explicit ScopedNameTables(NameTables tables) : m_before(tablesInUse())
    {
        useNameTables(std::move(tables));
    }
    ~ScopedNameTables() { useNameTables(std::move(m_before)); }
    ScopedNameTables(const ScopedNameTables&) = delete;
    ScopedNameTables& operator=(const ScopedNameTables&) = delete;

private:
    NameTables m_before;
};

// The file as a save with nothing edited leaves it: unchanged, byte for byte.
inline Bytes savedUnchanged(const Bytes& original)
{
    return reliability::savedWithoutEdits(tm4::kFormat, original);
}

// The main form on a recording host, with its first display done and a folder for save files.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override { view.OnInitialUpdate(); }
    void TearDown() override
    {
        EXPECT_EQ(view.unknownIdCalls(), 0) << "calls with an id that the form's template lacks";
    }

    // Writes the image under name and opens it through the form's Open command.
    void open(const Tm4Image& builder, const std::string& name = kTm4.fileName)
    {
        path = dir.write(name, builder.bytes());
        original = builder.bytes();
        openPath(path);
    }
    void openPath(const std::string& p)
    {
        host.fileAnswers.push_back(p);
        view.dispatch(ID_FILE_OPEN, Notify::Command);
    }
    void save() { view.dispatch(ID_FILE_SAVE, Notify::Command); }
    void click(int id) { ASSERT_TRUE(view.userClick(id)) << "click " << id; }
    void select(int id, int index) { ASSERT_TRUE(view.userSelect(id, index)) << "select " << id; }
    void type(int id, const std::string& text) { ASSERT_TRUE(view.userType(id, text)); }
    // Enters a mode and selects list entry k.
    void pick(int modeButton, int k)
    {
        click(modeButton);
        select(IDC_LIST, k);
    }
    // What the save changed beyond a save of the unchanged working copy.
    std::map<std::size_t, int> savedChanges() const
    {
        return differences(savedUnchanged(original), readFile(path));
    }

    RecordingHost host;
    TempDir dir;
    CNavloreView view;
    std::string path;
    Bytes original;
};

} // namespace navlore::test
