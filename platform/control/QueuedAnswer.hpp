#pragma once

#include <optional>
#include <string>

namespace platform::ui {

/// One answer queued for the next alert or other modal window the program shows
/// (`UISimulator::queueAnswer`): a button by number (1 = the first) or by title, optionally after
/// typing into the prompt's text field, picking an item of its pop-up (by its title or the start
/// of it) and clicking another button first (a radio button or a check box, by title). The
/// installed alert and modal responders take it and give it; the toolkit only knows that it is
/// queued (`ModalAttendance::answer`). A plain value.
struct QueuedAnswer {
    std::optional<long> buttonNumber;
    std::optional<std::string> buttonTitle;
    std::optional<std::string> typed;
    std::optional<std::string> pick;
    std::optional<std::string> choose;
    /// What queued it, as written there (a console line: "alert answer 5"), and its line number
    /// (from 1; 0: none), so that reports can name it.
    std::string command;
    int line = 0;
};

} // namespace platform::ui
