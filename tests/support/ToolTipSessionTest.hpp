#pragma once

#include "console/ConsoleText.hpp"
#include "support/ProgramScriptTest.hpp"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

/// Sessions on the default desktop with the program launched (`runSession`), in which the pointer
/// rests on the program's elements that have tooltips and the tooltip is read as a person reads it,
/// with `ui show "tooltip"`.
class ToolTipSessionTest : public ProgramScriptTest {
public:
    /// Where the elements with tooltips lie on the default desktop (global points, y up): the
    /// middles of the frames `ui show` prints.
    static constexpr const char* maximizeIcon = "671.5 831";     // the snap bar's Maximize icon
    static constexpr const char* leftHalfIconEdge = "46 831";    // the Left Half icon, at its left edge
    static constexpr const char* firstRowName = "429 616.5";     // the first snapshot row's name
    static constexpr const char* activeDisplayItem = "1275 760"; // the menu's "Layout: Active Display Only"

    /// The lines that show the snap bar (the program stays behind TextEdit), and those that save a
    /// snapshot named "Desk" of TextEdit's window from the snapshot manager (the program in front).
    static std::string snapBarShown() { return "menu pick \"Show Snap Bar\"\nwait 1\n"; }
    static std::string snapshotSaved() {
        return "menu pick \"Show Snapshot Manager\"\nwait 1\n"
               "ui type \"Tilmora Snapshots\" \"snapshot.nameField\" \"Desk\"\n"
               "ui click \"Tilmora Snapshots\" \"snapshot.save\"\nwait 1\n";
    }

    /// What each `ui show "tooltip"` of a session's transcript printed, in their order: the label
    /// line of the tooltip that showed, none where none showed (the line was refused).
    static std::vector<std::optional<std::string>> toolTipsShown(const std::string& transcript) {
        std::vector<std::optional<std::string>> shown;
        std::istringstream lines(transcript);
        bool asked = false;
        for (std::string line; std::getline(lines, line);) {
            if (asked) shown.push_back(line.rfind("label ", 0) == 0 ? std::optional(line) : std::nullopt);
            asked = line == "> ui show \"tooltip\"";
        }
        return shown;
    }

    /// The start of `ui show "tooltip"`'s line for a tooltip that shows `text`.
    static std::string labelOf(const std::string& text) {
        return "label " + tilmora::ConsoleText::quote(text) + " frame ";
    }
};
