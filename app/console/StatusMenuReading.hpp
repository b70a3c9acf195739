#pragma once

#include "platform/desktop/NSScreen.hpp"
#include "platform/ui/Menu.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tilmora {

/// The console's reader of the status menu. A line that only reads (`menu`, `expect menu`, a
/// command's check) reads the menu a person sees with `shown`, which opens nothing. A line that
/// chooses (`menu pick`, and a pointer click when no attendant keeps the menu open,
/// `ModalAttendance`) makes one of these objects and then clicks the status item: while it
/// stands, the next menu the item opens is handed to `choose` (open, its delegate told), which
/// returns the path of the item to pick (full titles); an empty path dismisses the menu 0.1 s
/// later on the clock, so it closes at the end of the command (the console keeps no menu open
/// between commands). It forgets the menu sessions recorded before it; one that no menu used is
/// dropped when it goes. Main thread.
class StatusMenuReading {
public:
    explicit StatusMenuReading(std::function<std::vector<std::string>(platform::ui::Menu&)> choose);
    ~StatusMenuReading();
    StatusMenuReading(const StatusMenuReading&) = delete;
    StatusMenuReading& operator=(const StatusMenuReading&) = delete;

    /// Whether a menu opened since it began (read after the click's events were handled).
    bool opened() const { return *opened_; }

    /// Builds the status menu a click on the program's status item on the menu bar of `screen`
    /// would open, without opening it; the item, the pointer, the windows and the program's state
    /// stay as they are.
    using Builder = std::function<std::shared_ptr<platform::ui::Menu>(const platform::NSScreen& screen)>;

    /// The status menu of the display at `screen` in the screen list as a person reads it: the
    /// open status menu when it is that display's (the one whose menu bar holds the item), as it
    /// shows; else the menu a click on the item there would open (`build`), its items brought up
    /// to date as opening brings them (`Menu::update`), which the program's delegate does not
    /// hear. Without `screen`: the open status menu, else the first display's. Another menu open
    /// (a pop-up's) is left as it is. Throws `CommandError` when the program has no status item or
    /// builds no menu to read.
    static std::shared_ptr<platform::ui::Menu> shown(std::optional<std::size_t> screen);
    /// The menu a click on the status item on `screen`'s menu bar would open, built to be read:
    /// through the builder set with `setBuilder`, else the running program's
    /// (`AppDelegate::statusMenuToRead`). Throws `CommandError` when there is neither.
    static std::shared_ptr<platform::ui::Menu> build(const platform::NSScreen& screen);
    /// Replaces the running program's builder (a test's own program); none: the program's again.
    static void setBuilder(Builder builder);

private:
    std::shared_ptr<bool> opened_ = std::make_shared<bool>(false);
};

} // namespace tilmora
