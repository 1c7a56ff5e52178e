#pragma once

#include "platform/Cp949.h"
#include "res/resource.h"
#include "tallomar4/NavloreView.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempFile.h"
#include "tests/tallomar4/Tm4Builder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace navlore::test {

// Code page 949 bytes of a UTF-8 text (the test's own texts always have them).
inline std::string cp949Bytes(const std::string& utf8)
{
    return cp949::encode(utf8).value();
}

// The file as a save of the unchanged working copy leaves it: the bytes every save rewrites
// (header copies of the names, text fill, cities, ...) with nothing edited.
inline Bytes savedUnchanged(const Bytes& original)
{
    SaveImage image(original);
    Tm4WorkingCopy wc;
    EXPECT_EQ(decodeTm4(image, wc), FileError::None);
    EXPECT_EQ(encodeTm4(wc, image), FileError::None);
    return image.bytes();
}

// Offsets where two images of equal length differ, with the value in `actual`.
inline std::map<std::size_t, int> differences(const Bytes& expected, const Bytes& actual)
{
    std::map<std::size_t, int> diff;
    EXPECT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
        if (expected[i] != actual[i])
            diff[i] = actual[i];
    }
    return diff;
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
    void open(const Tm4Builder& builder, const std::string& name = "savedat0.tm4")
    {
        path = dir.write(name, builder.data());
        original = builder.data();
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
