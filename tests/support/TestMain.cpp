// The main of every test program: its per-user data and settings folders are its own, in a new
// temporary folder removed when it ends, so that no other test program, nor a run before, leaves
// a backup, a journal, a name table or a setting where it looks (under Wine every program of a
// prefix has the prefix's one APPDATA; CTest starts test programs side by side).
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const navlore::test::TempUserFolders folders{navlore::test::TempUserFolders::Unasked{}};
    return RUN_ALL_TESTS();
}
