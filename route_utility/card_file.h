// The punched-card file: a profile-shaped text of exactly 100 CR LF lines in section [punkt],
// keys num_00 to num_91, written whole by the utility and read by the navigation computer.
// The same file serves as the utility's saved route plan.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"
#include "route_utility/route_card.h"

struct CardWriteResult {
    bool written = false;
    std::string error;                  // why nothing was written (UTF-8), empty when written
    std::vector<std::string> messages;  // one "Заданы неверные координаты: <slot>, <field> ..." per bad coordinate, in order
};

struct CardLoadResult {
    bool ok = false;
    std::string error;  // why the load stopped; the slots read before keep their new values
    int lines_read = 0; // slot lines taken into the card
};

// The 100 lines of the file, each ended by CR LF. A coordinate whose hemisphere letter is wrong,
// or that is not in the card's form or out of range (coordinate_problem), adds a message and is written as the unset coordinate (00*00.0 / 000*00.0), so that the
// navigation computer never gets a plausible-looking position the crew did not enter.
std::string card_file_text(RouteCard& card, std::vector<std::string>* messages);

// Writes the whole card to path. The text goes to a new file in the same folder, which then
// replaces the old one, so a failed write never leaves a half-written card behind. A path of
// any length is taken; only the file system's own limit applies, and a path it refuses is
// reported like any other failed write.
CardWriteResult write_card_file(RouteCard& card, const std::string& path);

// The card file under a simulator folder: FOLDER/Gauges/pizma_cfg/pizma.txt, each existing
// component taken in the letter case in which it exists on disk.
std::string card_path_in_sim_folder(const std::string& sim_folder);

// "Создать перфокарту": no folder gives the settings message; a folder without a Gauges
// folder is refused (it is not a simulator folder); a missing pizma_cfg is created.
CardWriteResult create_card(RouteCard& card, const std::string& sim_folder);

// Reads a card file into the card, slot by slot; slots the file does not name keep their texts.
CardLoadResult load_card_text(RouteCard& card, std::string_view text);
CardLoadResult load_card_file(RouteCard& card, const std::string& path);

// Replaces path with the given bytes through a temporary file beside it. Empty when written,
// else the reason (UTF-8).
std::string replace_file(const std::string& path, const std::string& bytes);

// The file a write of path replaces: path itself, or the target of the symbolic link(s) it is.
std::string link_target(const std::string& path);

// The card's lock for a read-modify-write (see FileLock), taken on the file a write replaces;
// write_card_file takes it too, and gets it at once when the caller already holds it.
class CardLock : public FileLock {
public:
    explicit CardLock(const std::string& path) : FileLock(link_target(path)) {}
};

// The message of a lock that could not be taken.
std::string card_lock_failure(const std::string& path, int error);
