#pragma once

// Which of the three games a file belongs to, as far as its name or its first bytes tell: so that
// an editor given another game's save can ask before it opens it.

#include <optional>
#include <string>
#include <string_view>

namespace navlore {

enum class SaveGame { Tallomar4, Tallomar3, SideStory };

// The game a file says it belongs to. By name first: any ".tm4" is Tallomar 4, "savedata.cds" or
// any ".cds" Tallomar 3, "oejeon.dat" Side Story (letter case aside). A file whose name says
// nothing, or names another game than `editing`, is also looked into: a file as long as a
// Tallomar 4 save that carries one of its protagonist signatures is Tallomar 4. A file named as
// `editing`'s own save is taken at its name. nullopt when nothing tells.
std::optional<SaveGame> gameOfFile(const std::string& path, SaveGame editing);

// The game of a file that comes with no editor in mind (dropped on the window, reopened from the
// recent list): by name first, else a Tallomar 4 save by its content; nullopt when nothing tells.
std::optional<SaveGame> gameOfAnyFile(const std::string& path);

// What the player calls the game's saves: "Tallomar4 세이브파일", "Tallomar3 세이브파일",
// "Tallomar외전 세이브파일".
std::string_view saveFileKind(SaveGame game);

} // namespace navlore
