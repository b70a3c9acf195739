// ui windows | ui show "<window>" | ui show "menu" | ui action "<selector>" [true|false]
// ui click "<window>" "<text or id>" | ui type "<window>" "<id>" "<text>" | ui pick "<window>" "<id>"
// "<item>" ui step "<window>" "<id>" up|down | ui scroll "<window>" "<list id>" ROW
// ui scroll "<window>" to "<id>" | ui scroll "<window>" "<scroll view id>" by DY
// ui drag "<window>" "<id>" X1 Y1 to X2 Y2 | ui slide "<window>"
// "<id>" V1 [V2 ...] expect toast "<text>"

#include "console/ActionCatalog.hpp"
#include "console/CommandArgs.hpp"
#include "console/CommandError.hpp"
#include "console/CommandRegistration.hpp"
#include "console/ConsoleSession.hpp"
#include "console/ConsoleText.hpp"
#include "console/ExpectationRegistration.hpp"
#include "console/KeyTyping.hpp"
#include "console/MenuText.hpp"
#include "console/NameSuggestions.hpp"
#include "console/ProgramHost.hpp"
#include "console/ProgramWindows.hpp"
#include "console/ToastJournal.hpp"
#include "console/UiTarget.hpp"
#include "console/WindowElements.hpp"
#include "platform/control/SimDesktop.hpp"
#include "platform/control/SimInput.hpp"
#include "platform/control/UISimulator.hpp"
#include "platform/control/ViewDriver.hpp"
#include "platform/desktop/NSRunningApplication.hpp"
#include "platform/desktop/NSScreen.hpp"
#include "platform/desktop/NSWorkspace.hpp"
#include "platform/input/KeyChord.hpp"
#include "platform/input/KeyCode.hpp"
#include "platform/input/NSEvent.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/PopUpButton.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/WKWebView.hpp"
#include "platform/ui/declarative/HostingViewScrolling.hpp"

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>

namespace tilmora {

namespace {

using Text = ConsoleText;
using platform::ui::UISimulator;
using platform::ui::declarative::NodeKind;
using platform::ui::declarative::ViewDriver;

const char* const kUsage =
    "usage: ui windows | show | click | type | pick | step | scroll | drag | slide | action ...";

/// Each verb's own usage, for a line with too few or too many words.
const std::pair<const char*, const char*> kVerbUsages[] = {
    {"windows", "usage: ui windows"},
    {"show", "usage: ui show \"<window>\""},
    {"action", "usage: ui action \"<selector>\" [true|false]"},
    {"click", "usage: ui click \"<window>\" \"<id, text or tooltip>\""},
    {"type", "usage: ui type \"<window>\" \"<id>\" \"<text>\""},
    {"pick", "usage: ui pick \"<window>\" \"<id>\" \"<item>\""},
    {"step", "usage: ui step \"<window>\" \"<id>\" up|down"},
    {"scroll", "usage: ui scroll \"<window>\" \"<list id>\" ROW | ui scroll \"<window>\" to \"<id>\" | "
               "ui scroll \"<window>\" \"<scroll view id>\" by DY"},
    {"drag", "usage: ui drag \"<window>\" \"<id>\" X1 Y1 to X2 Y2"},
    {"slide", "usage: ui slide \"<window>\" \"<id>\" V1 [V2 ...]"},
};

/// The usage of the verb `what`, or the whole `ui` usage for another word.
const char* usageOf(const std::string& what) {
    for (const auto& [verb, usage] : kVerbUsages)
        if (what == verb) return usage;
    return kUsage;
}

/// `ui windows`: the program's windows in creation order, the key and the main window marked; the
/// untitled panels, the editors, alerts and sheets with their names.
void listWindows(ConsoleSession& session) {
    const auto& application = platform::ui::Application::shared();
    for (const auto& window : ProgramWindows::windows()) {
        session.out() << "window " << window->windowNumber() << " " << Text::quote(window->title) << " frame "
                      << Text::frame(window->frame()) << " level " << window->level() << " "
                      << (window->isVisible()        ? "visible"
                          : window->isMiniaturized() ? "hidden minimized"
                                                     : "hidden");
        if (application.keyWindow() == window.get()) session.out() << " key";
        if (application.mainWindow() == window.get()) session.out() << " main";
        if (const auto name = ProgramWindows::panelName(*window))
            session.out() << " named " << Text::quote(*name);
        session.out() << "\n";
    }
}

/// The window `name` names, when a person can reach it: one that is not on screen (ordered out, or
/// a panel that hid itself) is refused as a disabled control is, with what shows it (""Preferences"
/// is hidden: menu pick "Preferences…" shows it"); `ui show` and `expect ui` still read it.
platform::ui::Window& reachableWindow(const std::string& name) {
    auto& window = ProgramWindows::window(name);
    if (!window.isVisible())
        throw CommandError(Text::quote(ProgramWindows::displayName(window)) +
                           " is hidden: " + ProgramWindows::howToShow(window) + " shows it");
    return window;
}

/// The element that words 2 and 3 name, in a window a person can reach.
UiTarget target(const CommandArgs& args) {
    auto& window = reachableWindow(args.text(2));
    return {window, WindowElements::find(window, args.text(3))};
}

/// The element a command works with the pointer, brought into view first. The pointer's hand is
/// free: while a button is held (`mouse down`) it cannot click, and the line is refused.
UiTarget shownTarget(const CommandArgs& args) {
    if (platform::NSEvent::pressedMouseButtons() != 0)
        throw CommandError("a mouse button is held: mouse up lets it go before the pointer can work " +
                           Text::quote(args.text(3)));
    UiTarget t = target(args);
    t.reveal();
    return t;
}

/// Refuses a click at `at` (global points, y up) on the target where the pointer cannot go (on no
/// display: "does not show: it lies above display 1") or another window covers that point, naming
/// what covers it: the driver's click reaches only what shows, as a pointer's does. A tooltip, which
/// the window server's hit testing passes through, covers nothing.
void requireUncoveredAt(const UiTarget& t, platform::CGPoint at) {
    if (const auto where = UiTarget::offDisplays(at)) t.fail("does not show: it lies " + *where);
    auto& desktop = platform::SimDesktop::shared();
    const auto hit = desktop.windowAt(at);
    if (!hit || (hit->pid == desktop.programPid() && long(hit->number) == t.window.windowNumber())) return;
    if (hit->pid == desktop.programPid()) {
        for (const auto& window : ProgramWindows::windows())
            if (window->windowNumber() == long(hit->number))
                t.fail("is covered by " + Text::quote(ProgramWindows::displayName(*window)));
        t.fail("is covered by another window of the program");
    }
    std::string bundle = "another application";
    for (const auto& app : platform::NSWorkspace::shared().runningApplications())
        if (app.processIdentifier() == hit->pid) bundle = app.bundleIdentifier().value_or(bundle);
    t.fail("is covered by " + Text::controlsEscaped(bundle) + " " + Text::quote(hit->title));
}

/// The point `at` of a view (its own space, y up) in global points (y up).
platform::CGPoint globalPoint(const platform::ui::View& view, platform::ui::Point at) {
    const auto inWindow = view.convertPointToWindow(at);
    const auto* window = view.window();
    if (!window) return inWindow;
    return {inWindow.x + window->frame().origin.x, inWindow.y + window->frame().origin.y};
}

/// An element that another window covers at the point where a pointer would click it is refused,
/// naming what covers it: a hosted element at the middle of what shows of it
/// (`ViewDriver::pointerPoint`), a retained view at its middle.
void requireUncovered(const UiTarget& t) {
    if (t.element.host) {
        const auto at = ViewDriver(*t.element.host).pointerPoint(t.element.key);
        if (at) requireUncoveredAt(t, *at);
        return;
    }
    const auto& view = *t.element.view;
    if (t.window.isVisible())
        requireUncoveredAt(t, globalPoint(view, {view.frame().width() / 2, view.frame().height() / 2}));
}

/// The point (the web view's space, y up) of the page's link `text`, its block scrolled to the
/// view's top first when the link does not show whole; none when the page has no such link.
std::optional<platform::ui::Point> shownLinkPoint(platform::ui::WKWebView& web, const std::string& text) {
    // The window is laid out first, as before the pointer's events reach it.
    if (auto* window = web.window(); window && window->contentView())
        window->contentView()->layoutSubtreeIfNeeded();
    for (const auto& block : web.pageLayout().blocks()) {
        if (block.index >= web.shownText().size()) continue;
        const auto& links = web.shownText()[block.index].links;
        for (std::size_t i = 0; i < block.linkFrames.size() && i < links.size(); ++i) {
            if (links[i].text != text) continue;
            const auto page = block.linkFrames[i];
            auto shown = web.pageRectInView(page);
            if (shown.minY() < 0 || shown.maxY() > web.frame().height()) {
                web.scrollBy(page.minY() - web.scrollOffset());
                shown = web.pageRectInView(page);
            }
            return platform::ui::Point{shown.midX(), shown.midY()};
        }
    }
    return std::nullopt;
}

void click(const UiTarget& t) {
    t.requireEnabled();
    t.requireClickable();
    if (t.element.host) {
        requireUncovered(t);
        if (!ViewDriver(*t.element.host).click(t.element.key)) t.fail("cannot be clicked");
        return;
    }
    if (WindowElements::linkTarget(*t.element.view, t.element.key)) {
        // A link on a web view's page: the pointer's click where it shows, which activates the
        // program; the view asks its navigation delegate.
        auto& web = static_cast<platform::ui::WKWebView&>(*t.element.view);
        const auto at = shownLinkPoint(web, t.element.key);
        if (!at) t.fail("cannot be clicked");
        const auto inWindow = web.convertPointToWindow(*at);
        requireUncoveredAt(t,
                           {inWindow.x + t.window.frame().origin.x, inWindow.y + t.window.frame().origin.y});
        if (!UISimulator::clickAt(web, *at)) t.fail("cannot be clicked");
        return;
    }
    // A button is clicked as `UISimulator::click` does (a pop-up button opens its menu, which
    // stays open for the lines that follow as after `mouse click`); a field takes the click as
    // the pointer's. Both are the pointer's press and release at the control's middle, where it
    // must show.
    requireUncovered(t);
    if (auto* button = dynamic_cast<platform::ui::Button*>(t.element.view)) {
        UISimulator::click(*button);
        return;
    }
    if (!UISimulator::clickView(*t.element.view)) t.fail("cannot be clicked");
}

/// `ui type`: as a person replaces a field's text: a click on the field (`ui click`'s, so that it
/// takes the keys), ⌘A, the text typed as `type` types it, and Return.
void type(ConsoleSession& session, const UiTarget& t, const std::string& text) {
    t.requireTextField();
    t.requireEnabled();
    click(t);
    auto& input = platform::SimInput::shared();
    input.press(*platform::KeyChord::parse("cmd+a"));
    KeyTyping::type(text);
    input.press({platform::keyCode::returnKey, {}});
    session.settle();
}

/// ""ID" in "WINDOW" has no item "X"", the nearest items and the items (`NameSuggestions::unknown`).
[[noreturn]] void noItem(const UiTarget& t, const std::string& item, const std::vector<std::string>& titles) {
    throw NameSuggestions::unknown(t.label() + " has no item " + Text::quote(item), item, titles, "items");
}

/// Where `item` stands among the items of the target's picker or pop-up button; refused when the
/// target is neither or has no such item.
long pickerItem(const UiTarget& t, const std::string& item) {
    std::vector<std::string> titles;
    auto* popUp = dynamic_cast<platform::ui::PopUpButton*>(t.control());
    if (auto* n = t.node(); n && n->kind == NodeKind::picker) {
        for (const auto& option : n->options)
            titles.push_back(option.title);
    } else if (popUp) {
        titles = popUp->itemTitles();
    } else {
        t.fail("is not a picker");
    }
    const auto it = std::find(titles.begin(), titles.end(), item);
    if (it == titles.end()) noItem(t, item, titles);
    return static_cast<long>(it - titles.begin());
}

/// `ui pick`: a click on the picker or pop-up opens its menu, where the item is chosen as a person
/// chooses it; prints "picked "ITEM"" as `menu pick` prints its scripted choice (the console's menu
/// observer prints a person's choices only). Refused, with nothing clicked, when the item is not
/// there or another window covers the control.
void pick(ConsoleSession& session, const UiTarget& t, const std::string& item) {
    const long index = pickerItem(t, item);
    t.requireEnabled();
    requireUncovered(t);
    auto* popUp = dynamic_cast<platform::ui::PopUpButton*>(t.control());
    const bool picked = t.element.host ? ViewDriver(*t.element.host).pick(t.element.key, item)
                                       : UISimulator::pickPopUpItem(*popUp, index);
    if (!picked) t.fail("cannot be picked");
    session.out() << "picked " << MenuText::pathText({item}) << "\n";
}

/// The target's stepper; refused when it is none.
void requireStepper(const UiTarget& t) {
    auto* n = t.node();
    if (!n || n->kind != NodeKind::stepper) t.fail("is not a stepper");
}

void step(const UiTarget& t, const std::string& direction) {
    if (direction != "up" && direction != "down")
        throw CommandError("usage: ui step \"<window>\" \"<id>\" up|down");
    requireStepper(t);
    t.requireEnabled();
    requireUncovered(t);
    // At its bound the stepper does not move, as when the user clicks its arrow there.
    ViewDriver(*t.element.host).step(t.element.key, direction == "up" ? 1 : -1);
}

/// The element `ui scroll "<window>" to "<id>"` names, in a scroll view; refused when it is in none.
UiTarget scrolledTo(const CommandArgs& args) {
    auto& window = reachableWindow(args.text(2));
    const UiTarget t{window, WindowElements::find(window, args.text(4))};
    auto* n = t.node();
    if (!n || !t.element.host->scrolling().inScrollView(n->key)) t.fail("is not in a scroll view");
    return t;
}

/// `ui scroll "<window>" to "<id>"`: the scroll views that hold the element move just far enough
/// to show it.
void scrollTo(const CommandArgs& args) {
    const UiTarget t = scrolledTo(args);
    t.element.host->scrolling().scrollIntoView(t.node()->key);
}

/// The hosted scroll view `ui scroll "<window>" "<id>" by DY` moves; null for a retained view that
/// scrolls itself (a web view its page, a retained scroll view, such as an alert's text, its
/// document). Refused for another element.
platform::ui::declarative::Node* scrollViewOf(const UiTarget& t) {
    if (dynamic_cast<platform::ui::WKWebView*>(t.element.view) ||
        dynamic_cast<platform::ui::ScrollView*>(t.element.view))
        return nullptr;
    auto* n = t.node();
    if (!n || n->kind != NodeKind::scroll) t.fail("is not a scroll view");
    return n;
}

/// `ui scroll "<window>" "<scroll view id>" by DY`: the scroll view moves DY points towards the end
/// of its content (negative: back), a list by as many rows.
void scrollBy(const UiTarget& t, const CommandArgs& args) {
    auto* n = scrollViewOf(t);
    if (auto* scrollView = dynamic_cast<platform::ui::ScrollView*>(t.element.view)) {
        // As the wheel over it scrolls it.
        scrollView->scrollBy(args.number(5));
        return;
    }
    if (!n) {
        // A web view scrolls its page.
        static_cast<platform::ui::WKWebView*>(t.element.view)->scrollBy(args.number(5));
        return;
    }
    t.element.host->scrolling().scrollBy(n->identity, args.number(5));
}

/// The list `ui scroll "<window>" "<list id>" ROW` scrolls and the row (counted from 0); refused
/// when the element is no list that makes its rows as they come into view, or ROW no row number.
std::pair<platform::ui::declarative::Node*, unsigned long> listRow(const UiTarget& t,
                                                                   const std::string& row) {
    auto* n = t.node();
    if (!n || !n->isList || !n->lazyRow) t.fail("is not a scrolling list");
    const bool isNumber =
        !row.empty() && std::all_of(row.begin(), row.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!isNumber || row.size() > 9) throw CommandError("usage: ui scroll \"<window>\" \"<list id>\" ROW");
    return {n, std::stoul(row)};
}

/// `ui scroll`: a list that makes its rows as they come into view shows them from row N on.
void scroll(const UiTarget& t, const std::string& row) {
    const auto [list, first] = listRow(t, row);
    ViewDriver(*t.element.host).scrollList(first, list->identity);
}

/// Refuses an element that takes no drag.
void requireDraggable(const UiTarget& t) {
    auto* n = t.node();
    if (!n || (!n->onDragChanged && !n->onDragEnded)) t.fail("cannot be dragged");
}

void drag(const UiTarget& t, const CommandArgs& args) {
    const auto words = args.texts();
    if (words.size() != 9 || words[6] != "to")
        throw CommandError("usage: ui drag \"<window>\" \"<id>\" X1 Y1 to X2 Y2");
    const platform::ui::Point from{args.number(4), args.number(5)};
    const platform::ui::Point to{args.number(7), args.number(8)};
    requireDraggable(t);
    t.requireEnabled();
    t.requireDragOnDisplays(from, to);
    if (!ViewDriver(*t.element.host).drag(t.element.key, from, to)) t.fail("cannot be dragged");
}

/// The target's slider; refused when it is none.
platform::ui::Slider& sliderOf(const UiTarget& t) {
    auto* slider = dynamic_cast<platform::ui::Slider*>(t.control());
    if (!slider) t.fail("is not a slider");
    return *slider;
}

void slide(const UiTarget& t, const CommandArgs& args) {
    std::vector<double> values;
    for (std::size_t i = 4; i < args.size(); ++i)
        values.push_back(args.number(i));
    if (values.empty()) throw CommandError("usage: ui slide \"<window>\" \"<id>\" V1 [V2 ...]");
    auto* slider = &sliderOf(t);
    t.requireEnabled();
    // The pointer drags the knob: where it shows, it must not be covered.
    if (t.window.isVisible())
        requireUncoveredAt(t, globalPoint(*slider, {slider->knobPosition(), slider->frame().height() / 2}));
    const bool dragged = t.element.host ? ViewDriver(*t.element.host).slide(t.element.key, values)
                                        : UISimulator::dragSlider(*slider, values);
    if (!dragged) t.fail("cannot be dragged");
}

/// Where `ui action` sends its selector: to the application delegate as one of the program's menu
/// items reaches it (no sender), that is to the program's shell, which the delegate wraps and which
/// answers every command selector; without a shell, straight to the delegate when it is a
/// responder, else along the responder chain that ends with it. A message that takes an object gets
/// the Boolean `argument` when the catalog says it takes one (required then), else none. An empty
/// selector is refused; a selector nobody answers is refused with the nearest selectors and `help
/// actions`, or the list of them (`ActionCatalog`); so is a missing, extra or other word than true
/// or false. Nothing is sent.
struct ActionLine {
    std::string selector;
    platform::ui::Responder* receiver = nullptr;
    /// Whether the receiver takes an object with the message, and the Boolean it is sent.
    bool takesObject = false;
    std::optional<bool> argument = std::nullopt;
};

ActionLine parseAction(const std::string& selector, const std::string* argument) {
    if (selector.empty())
        throw CommandError("a selector is needed: ui action \"<selector>\" (`help actions` lists them)");
    auto& application = platform::ui::Application::shared();
    auto delegate = application.delegate.lock();
    if (!delegate) throw CommandError("the program has no application delegate");
    auto shell = ProgramHost::shared().shell();
    auto* responder = shell ? static_cast<platform::ui::Responder*>(shell.get())
                            : dynamic_cast<platform::ui::Responder*>(delegate.get());
    ActionLine line{.selector = selector, .receiver = application.targetForAction(selector, responder)};
    if (!line.receiver)
        throw NameSuggestions::unknown("the program answers no selector " + selector, selector,
                                       ActionCatalog::selectors(), "selectors", false, "`help actions`");
    const bool takesBool = ActionCatalog::takesBoolean(selector);
    const std::string usage = "usage: ui action " + Text::quote(selector) + (takesBool ? " true|false" : "");
    if (takesBool != (argument != nullptr)) throw CommandError(usage);
    line.takesObject = line.receiver->takesObject(selector);
    if (line.takesObject && argument) {
        if (*argument != "true" && *argument != "false") throw CommandError(usage);
        line.argument = *argument == "true";
    }
    return line;
}

/// Sends the action `parseAction` read. A Boolean answer prints as "returned true" or "returned
/// false", a menu as `menu` prints it (kept nowhere).
void sendAction(ConsoleSession& session, const ActionLine& line) {
    auto& application = platform::ui::Application::shared();
    if (!line.takesObject) {
        application.sendAction(line.selector, line.receiver, nullptr);
        return;
    }
    std::any object;
    if (line.argument) object = *line.argument;
    auto keep = line.receiver->weak_from_this().lock(); // the message may drop the last owner
    const auto answer = line.receiver->performWithObject(line.selector, object).value_or(std::any{});
    if (const auto* flag = std::any_cast<bool>(&answer)) {
        session.out() << (*flag ? "returned true\n" : "returned false\n");
    } else if (const auto* menu = std::any_cast<std::shared_ptr<platform::ui::Menu>>(&answer);
               menu && *menu) {
        session.out() << MenuText::describe(**menu);
    }
}

/// "ui show Tilmora Snapshots": a title of several words typed without quotes.
[[noreturn]] void refuseUnquoted(const CommandArgs& args) {
    if (args.text(1) == "show") {
        std::string title;
        for (std::size_t i = 2; i < args.size(); ++i)
            title += (title.empty() ? "" : " ") + args.text(i);
        throw CommandError("a title of several words goes in quotes: ui show " + Text::quote(title));
    }
    throw CommandError(
        "titles, ids and texts of several words go in quotes, as in ui click \"Tilmora Snapshots\" "
        "\"snapshot.save\"");
}

/// The target of an element verb as it can be read before anything acts: the window (a hidden
/// one is refused), the element, that it is an element the verb works and enabled, that a click
/// does something on it, and that a drag's points lie on a display (for an element a scroll view
/// hides, once the verb brought it into view). Each in the order the verb checks it, so that both
/// refuse alike; whether it shows and is not covered is decided as the verb acts.
void requireTarget(const CommandArgs& args, const std::string& verb) {
    const UiTarget t = target(args);
    if (verb == "type") t.requireTextField();
    if (verb == "pick") pickerItem(t, args.text(4));
    if (verb == "step") requireStepper(t);
    if (verb == "drag") requireDraggable(t);
    if (verb == "slide") sliderOf(t);
    if (verb != "scroll") t.requireEnabled();
    if (verb == "click") t.requireClickable();
    if (verb == "drag" && !t.node()->scrolledOut)
        t.requireDragOnDisplays({args.number(4), args.number(5)}, {args.number(7), args.number(8)});
    if (verb == "scroll" && args.size() == 6 && args.text(4) == "by") scrollViewOf(t);
    if (verb == "scroll" && args.size() == 5) listRow(t, args.text(4));
}

/// The numbers from word `from` on (each must read as one).
void requireNumbers(const CommandArgs& args, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        args.number(i);
}

/// Reads a `ui` line without acting: its words must fit its verb and what it names must exist
/// (the window, the element); returns what it does. Errors met while it works (a disabled,
/// covered or hidden control) come from the returned action.
std::function<void()> uiLine(ConsoleSession& session, const CommandArgs& args) {
    session.requireProgramRunning();
    ProgramWindows::requireDisplay();
    const std::string& what = args.text(1);
    const std::size_t n = args.argumentCount();
    if (what == "windows" && n == 1) return [&session] { listWindows(session); };
    if (what == "show" && n == 2 && args.text(2) == "menu")
        return [&session] {
            // The open menu (the status menu, a pop-up's, a context menu) with its items' frames.
            // With none open it says so: it only reads, and reads nothing.
            if (ProgramWindows::openMenus().empty())
                session.out()
                    << "no menu is open: a click on the status item, a pop-up button or (right button) "
                       "an element with a context menu opens one\n";
            else
                session.out() << MenuText::describeOpen();
        };
    if (what == "show" && n == 2) {
        auto& window = ProgramWindows::window(args.text(2));
        return [&session, &window] {
            // A hidden window still reads, under a line that says no click reaches what it lists.
            if (!window.isVisible())
                session.out() << "window " << Text::quote(ProgramWindows::displayName(window))
                              << " is hidden: " << ProgramWindows::howToShow(window)
                              << " shows it; the frames below are where it would show, and no click reaches "
                                 "them\n";
            session.out() << WindowElements::describe(window);
        };
    }
    if (what == "action" && (n == 2 || n == 3)) {
        const ActionLine line = parseAction(args.text(2), n == 3 ? &args.text(3) : nullptr);
        return [&session, line] { sendAction(session, line); };
    }
    if (what == "step" && n == 4 && args.text(4) != "up" && args.text(4) != "down")
        throw CommandError(usageOf(what));
    if (what == "drag" && n >= 3 && (n != 8 || args.text(6) != "to")) throw CommandError(usageOf(what));
    if (what == "drag" && n == 8) {
        requireNumbers(args, 4, 6);
        requireNumbers(args, 7, 9);
    }
    if (what == "slide" && n >= 4) requireNumbers(args, 4, args.size());
    if (what == "scroll" && n == 5 && args.text(4) == "by") requireNumbers(args, 5, 6);
    if (what == "scroll" && n == 4 && args.text(3) == "to") {
        scrolledTo(args);
        return [&args] { scrollTo(args); };
    }
    const std::pair<const char*, std::size_t> verbs[] = {{"click", 3}, {"type", 4},   {"pick", 4},
                                                         {"step", 4},  {"scroll", 4}, {"scroll", 5},
                                                         {"drag", 8},  {"slide", 0}};
    for (const auto& [verb, count] : verbs)
        if (what == verb && (n == count || (count == 0 && n >= 4))) requireTarget(args, what);
    if (what == "click" && n == 3) return [&args] { click(shownTarget(args)); };
    if (what == "type" && n == 4)
        return [&session, &args] { type(session, shownTarget(args), args.text(4)); };
    if (what == "pick" && n == 4)
        return [&session, &args] { pick(session, shownTarget(args), args.text(4)); };
    if (what == "step" && n == 4) return [&args] { step(shownTarget(args), args.text(4)); };
    if (what == "scroll" && n == 5 && args.text(4) == "by") return [&args] { scrollBy(target(args), args); };
    if (what == "scroll" && n == 4) return [&args] { scroll(target(args), args.text(4)); };
    if (what == "drag" && n == 8) return [&args] { drag(shownTarget(args), args); };
    if (what == "slide" && n >= 4) return [&args] { slide(shownTarget(args), args); };
    if (n >= 3 && !args.quoted(2) && !args.quoted(3) && what != "drag" && what != "slide")
        refuseUnquoted(args);
    throw CommandError(usageOf(what));
}

void checkUi(ConsoleSession& session, const CommandArgs& args) {
    uiLine(session, args);
}

void uiCommand(ConsoleSession& session, const CommandArgs& args) {
    uiLine(session, args)();
}

void expectToast(ConsoleSession& session, const CommandArgs& args) {
    if (args.size() != 3) throw CommandError("usage: expect toast \"<text>\"");
    if (!ToastJournal::shared().contains(args.text(2)))
        session.failExpectation("toast", Text::quote(args.text(2)), "no such toast");
}

const CommandRegistration registration({
    {.name = "ui",
     .arguments = ArgumentCheck::atLeast(1, kUsage),
     .handler = uiCommand,
     .check = checkUi,
     .help = {"ui windows | ui show \"<window>\" | ui action \"<selector>\" [true|false]",
              "ui show \"menu\"   the open menu's items with their frames",
              "ui click \"<window>\" \"<text or id>\" | ui type \"<window>\" \"<id>\" \"<text>\"",
              "ui pick \"<window>\" \"<id>\" \"<item>\" | ui step \"<window>\" \"<id>\" up|down",
              "ui scroll \"<window>\" \"<list id>\" ROW | ui scroll \"<window>\" to \"<id>\"",
              "ui scroll \"<window>\" \"<scroll view id>\" by DY",
              "ui drag \"<window>\" \"<id>\" X1 Y1 to X2 Y2 | ui slide \"<window>\" \"<id>\" V1 [V2 ...]",
              "expect toast \"<text>\"", "expect ui \"<window>\" shown|hidden | frame X Y W H [tolerance T]",
              "expect ui \"<window>\" \"<id>\" value \"V\" | text \"T\"",
              "expect ui \"<window>\" \"<id>\" [not] enabled | disabled | shown | hidden | selected | "
              "recording | "
              "in view"},
     .words = {"windows", "show", "click", "type", "pick", "step", "scroll", "drag", "slide", "action"},
     .helpOrder = 760},
});

const ExpectationRegistration expectations({{"toast", expectToast}});

} // namespace

} // namespace tilmora
