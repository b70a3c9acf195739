#pragma once

#include "platform/ui/MenuWindow.hpp"
#include "platform/ui/StatusItem.hpp"
#include "platform/ui/Window.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tilmora {

/// What the console's `menu` and `ui` commands reach of the program running in this process: its
/// own windows (the toolkit's), its status item and the screen a display number names. Throws
/// `CommandError` with the console's texts when something is not there. Main thread.
class ProgramWindows {
public:
    /// The names of the untitled panels and of a display's grid overlay.
    static constexpr const char* snapBarName = "snap bar";
    static constexpr const char* toastName = "toast";
    static constexpr const char* gridOverlayName = "grid overlay";
    /// The names of the two editors, which share their title ("Layout Editor – DISPLAY").
    static constexpr const char* presetEditorName = "preset editor";
    static constexpr const char* layoutEditorName = "layout editor";
    /// The name of every open level of a menu (`ui show "menu"` prints them all).
    static constexpr const char* menuName = "menu";
    /// The names of an alert's panel, shown application-modally or as a sheet.
    static constexpr const char* alertName = "alert";
    static constexpr const char* sheetName = "sheet";
    /// The name of the tooltip's panel while a tooltip shows.
    static constexpr const char* toolTipName = "tooltip";

    /// The program's windows in creation order, without the menu-bar windows that hold status
    /// items; a closed window the program keeps is listed (hidden) until it is shown again.
    static std::vector<std::shared_ptr<platform::ui::Window>> windows();
    /// The open levels of the menu a person is shown (the status menu, a pop-up's, a context
    /// menu, then each submenu opened from it), as the window list holds them; empty when no menu
    /// is open.
    static std::vector<std::shared_ptr<platform::ui::MenuWindow>> openMenus();
    /// The window `name` names: "#N" the window numbered N (as `ui windows` prints it), a name of
    /// `panelName` ("snap bar", "toast", "grid overlay", "preset editor", "layout editor", "alert",
    /// "sheet", "tooltip") that
    /// window, anything else the window with that title (as it stands, else in its ASCII spelling,
    /// `ConsoleText::namesTitle`); of several windows with the title or name, the one visible, as
    /// a person sees one window of that title. Throws "no program window "NAME"" when there is
    /// none: with the nearest of the windows' titles and the names (`names`) and where they are
    /// listed (`ui windows`), else the windows there are and the names (for "" what the names
    /// are), and, when two or more of them are visible or none is visible and two or more are
    /// hidden, a message that lists them with their numbers; "tooltip" while none shows says how
    /// one shows.
    static platform::ui::Window& window(const std::string& name);
    /// The name the console gives a window its title does not name well: an untitled panel
    /// ("snap bar", "toast"), a display's grid overlay ("grid overlay"), an editor ("preset
    /// editor", "layout editor"), an open menu ("menu"), an alert's panel ("alert", or "sheet"
    /// for one shown as a sheet) or the tooltip that shows ("tooltip"); none for others.
    static std::optional<std::string> panelName(const platform::ui::Window& window);
    /// The names `panelName` gives the panels, the overlay and the editors, whether or not that
    /// window is there now (not "menu", whose levels `ui show "menu"` prints together, nor "alert"
    /// and "sheet", which name only a prompt that is up).
    static std::vector<std::string> names();
    /// How messages name a window: its panel name, else its title, else "#N".
    static std::string displayName(const platform::ui::Window& window);
    /// What shows `window` when it is hidden, as a person does it: the menu item that shows it
    /// ("menu pick "Preferences…"", in the program's language), the action when no item does
    /// ("ui action "openLayoutEditor:""), or for the panels and overlays what brings them.
    static std::string howToShow(const platform::ui::Window& window);

    /// The program's status item: the first visible item of the status bar. Throws "the program
    /// has no status item".
    static platform::ui::StatusItem& statusItem();

    /// The place in the screen list of the display numbered `display` (as `show screens` prints
    /// it; none: the main display). Throws "no display N", or `noDisplay` when there is none.
    static std::size_t screenIndex(std::optional<long> display);

    /// What the console says when the desktop has no display: "there is no display: start with
    /// `desktop default` (or laptop, laptop-external, two-displays, load FILE)".
    static const char* const noDisplay;
    /// Throws `noDisplay` when the desktop has no display.
    static void requireDisplay();
    /// The window titles quoted and joined ("\"A\", \"B\""; "none" when there is none).
    static std::string titles();
};

} // namespace tilmora
