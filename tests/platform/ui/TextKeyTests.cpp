// Keys pressed on the keyboard reach the text field that has them: the key window's first
// responder, a retained field or a field element of a hosted tree.
#include "UiTestFixture.hpp"

#include "platform/control/ScreenCapture.hpp"
#include "platform/control/SimInput.hpp"
#include "platform/control/ViewDriver.hpp"
#include "platform/input/KeyChord.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/TextBoundaries.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Window.hpp"
#include "platform/ui/declarative/FocusScope.hpp"
#include "platform/ui/declarative/HostingView.hpp"

#include <optional>
#include <string>
#include <vector>

namespace dv = platform::ui::declarative;
using namespace platform::ui;
using platform::SimInput;

namespace {

/// Two field elements, "name" with a commit action and "note" without one; "name" leaves the tree
/// when `showName` turns off.
struct KeyForm : dv::Component<KeyForm> {
    dv::State<std::string> name{this, ""};
    dv::State<std::string> note{this, ""};
    dv::State<bool> showName{this, true};
    int commits = 0;

    dv::Element body() override {
        std::vector<dv::Element> rows;
        if (showName.get()) rows.push_back(dv::TextField("Name", name.binding(), [this] { ++commits; }).id("name"));
        rows.push_back(dv::TextField("Note", note.binding()).id("note"));
        return dv::VStack(dv::Alignment::leading, 8, rows);
    }
};

/// Counts the actions of the retained field.
struct Target : Responder {
    int actions = 0;
    Target() {
        registerAction("done:", [this](Responder*) { ++actions; });
    }
};

/// A key window holding a hosted form above a retained field ("field"), keys going to the program.
class TextKeyTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        form = std::make_shared<KeyForm>();
        target = std::make_shared<Target>();
        window = std::make_shared<Window>(Rect{100, 100, 400, 300}, StyleMask::titled);
        auto content = std::make_shared<View>(Rect{0, 0, 400, 272});
        host = std::make_shared<dv::HostingView>(form, Rect{0, 72, 400, 200});
        content->addSubview(host);
        field = TextField::textFieldWithString("");
        field->setFrame({10, 10, 200, 22});
        field->setTarget(target);
        field->action = "done:";
        content->addSubview(field);
        window->setContentView(content);
        window->makeKeyAndOrderFront();
        SimInput::shared().setKeysGoToProgram([] { return true; });
        Application::shared().run();
    }

    /// Gives the keys to "name", "note" or "field" as a click does.
    void focus(const std::string& which) {
        if (which == "field") {
            ASSERT_TRUE(UISimulator::click(*field));
        } else {
            ASSERT_TRUE(dv::ViewDriver(*host).click(which));
        }
    }
    /// Presses the chords ("shift+d", "delete", ...) and lets the application dispatch them.
    void press(const std::vector<std::string>& chords) {
        for (const auto& chord : chords) {
            const auto parsed = platform::KeyChord::parse(chord);
            ASSERT_TRUE(parsed) << chord;
            SimInput::shared().press(*parsed);
        }
        sim().drainMainQueue();
        host->rebuildIfNeeded();
    }
    /// The selection of "name", "note" or "field" while it has the keys (characters).
    std::optional<TextSelection::Range> selection(const std::string& which) const {
        if (which == "field") return field->selectedRange();
        if (focused() != which) return std::nullopt;
        return host->focusedFieldSelection().range(text(which));
    }
    /// Puts `text` into "name", "note" or "field" with the keys and selects `range` as a person
    /// does: a click, ⌘←, → to its start and ⇧→ over it.
    void select(const std::string& which, const std::string& text, TextSelection::Range range) {
        window->makeFirstResponder(nullptr);
        form->name.set(which == "name" ? text : "");
        form->note.set(which == "note" ? text : "");
        field->setStringValue(which == "field" ? text : "");
        host->rebuildIfNeeded();
        focus(which);
        std::vector<std::string> chords{"cmd+left"};
        chords.insert(chords.end(), range.location, "right");
        chords.insert(chords.end(), range.length, "shift+right");
        press(chords);
    }
    /// Who has the keys: "name", "note", "field" or "" (the window itself).
    std::string focused() const {
        if (window->firstResponder() == field.get()) return field->isEditing() ? "field" : "field, not editing";
        if (window->firstResponder() != host.get() || !host->focusedField()) return "";
        const auto* node = dv::ViewDriver(*host).find("name");
        return node && node->key == *host->focusedField() ? "name" : "note";
    }
    std::string text(const std::string& which) const {
        if (which == "name") return form->name.get();
        if (which == "note") return form->note.get();
        return field->stringValue();
    }

    std::shared_ptr<KeyForm> form;
    std::shared_ptr<Target> target;
    std::shared_ptr<Window> window;
    std::shared_ptr<dv::HostingView> host;
    std::shared_ptr<TextField> field;
};

TEST_F(TextKeyTest, KeysEditTheFieldThatHasThem) {
    struct Case {
        const char* what;
        const char* field;
        std::vector<std::string> chords;
        std::string text;
        std::string focusedAfter;
        int commits; // the element's commit action, or the retained field's action
    };
    const std::string decomposedE = "e\xCC\x81";
    const Case cases[] = {
        {"letters, Shift for capitals", "name", {"shift+d", "e", "shift+s", "k"}, "DeSk", "name", 0},
        {"digits, signs and blanks", "note", {"1", "shift+1", "space", "minus"}, "1! -", "note", 0},
        {"Delete removes the last character", "name", {"a", "b", "delete"}, "a", "name", 0},
        {"Delete on an empty text changes nothing", "note", {"delete", "x"}, "x", "note", 0},
        {"Return runs the commit action and keeps the keys", "name", {"a", "return", "b"}, "ab", "name", 1},
        {"Return without a commit action does nothing", "note", {"a", "return", "b"}, "ab", "note", 0},
        {"Escape leaves the text", "name", {"a", "escape", "b"}, "ab", "name", 0},
        {"chords with Control or Command type nothing",
         "note",
         {"ctrl+a", "cmd+b", "ctrl+opt+c"},
         "",
         "note",
         0},
        {"arrows and function keys type nothing", "name", {"left", "f5", "a"}, "a", "name", 0},
        {"Command-A, then typing, replaces the text", "name", {"a", "b", "cmd+a", "c", "d"}, "cd", "name", 0},
        {"Command-A, then Delete, clears the text",
         "note",
         {"a", "b", "cmd+a", "delete", "x"},
         "x",
         "note",
         0},
        {"Left after Command-A goes to the start", "name", {"a", "cmd+a", "left", "b"}, "ba", "name", 0},
        {"a retained field takes the same keys", "field", {"shift+h", "i", "delete", "o"}, "Ho", "field", 0},
        {"a retained field's text is replaced after Command-A",
         "field",
         {"a", "cmd+a", "b"},
         "b",
         "field",
         0},
        {"Return ends a retained field's editing and sends its action",
         "field",
         {"o", "k", "return"},
         "ok",
         "",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->name.set("");
        form->note.set("");
        form->commits = 0;
        target->actions = 0;
        field->setStringValue("");
        window->makeFirstResponder(nullptr);
        focus(c.field);
        press(c.chords);
        EXPECT_EQ(text(c.field), c.text);
        EXPECT_EQ(focused(), c.focusedAfter);
        EXPECT_EQ(std::string(c.field) == "field" ? target->actions : form->commits, c.commits);
    }

    // The whole-text selection belongs to its field: another field's keys append.
    form->name.set("");
    form->note.set("");
    focus("name");
    press({"a", "cmd+a"});
    focus("note");
    press({"b"});
    EXPECT_EQ(form->name.get(), "a");
    EXPECT_EQ(form->note.get(), "b");
    form->name.set("");

    // Text an input method commits lands in the field that has the keys, and Delete takes back a
    // whole character, an accent written after its letter with it.
    focus("note");
    form->note.set("");
    SimInput::shared().insertText("日" + decomposedE);
    press({});
    EXPECT_EQ(form->note.get(), "日" + decomposedE);
    press({"delete"});
    EXPECT_EQ(form->note.get(), "日");
    // With no field having the keys nothing is typed.
    window->makeFirstResponder(nullptr);
    press({"z"});
    SimInput::shared().insertText("q");
    press({});
    EXPECT_EQ(form->note.get(), "日");
    EXPECT_EQ(form->name.get(), "");
}

TEST_F(TextKeyTest, CommittedTextReplacesTheWholeTextCommandASelectedAsTypedTextDoes) {
    struct Case {
        const char* what;
        const char* field;
        std::string before;
        std::vector<std::string> chords;
        std::vector<std::string> committed;
        std::string text;
    };
    const Case cases[] = {
        {"a field element", "name", "New Tile", {"cmd+a"}, {"上半分"}, "上半分"},
        {"a retained field", "field", "xé", {"cmd+a"}, {"é"}, "é"},
        {"the selection taken once", "note", "abc", {"cmd+a"}, {"東", "京"}, "東京"},
        {"without a selection, at the end", "field", "abc", {}, {"東"}, "abc東"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->makeFirstResponder(nullptr);
        form->name.set(c.before);
        form->note.set(c.before);
        field->setStringValue(c.before);
        press({});
        focus(c.field);
        press(c.chords);
        for (const auto& text : c.committed)
            SimInput::shared().insertText(text);
        press({});
        EXPECT_EQ(text(c.field), c.text);
    }
}

TEST_F(TextKeyTest, TabMovesTheKeysAlongTheWindowsKeyViewLoop) {
    focus("name");
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"tab", "note"}, {"tab", "field"}, {"tab", "name"}, {"shift+tab", "field"}, {"shift+tab", "note"},
    };
    for (const auto& [chord, expected] : steps) {
        press({chord});
        EXPECT_EQ(focused(), expected) << chord;
    }
    // The retained field ended its editing by Tab.
    press({"tab", "tab"});
    EXPECT_EQ(field->lastTextMovement(), TextMovement::tab);
    // Typing after Tab goes to the field that took the keys.
    press({"shift+tab", "x"});
    EXPECT_EQ(focused(), "field");
    EXPECT_EQ(field->stringValue(), "x");
}

TEST_F(TextKeyTest, AFieldThatLeavesTheTreeTakesTheKeysWithIt) {
    focus("name");
    press({"a"});
    form->showName.set(false);
    host->rebuildIfNeeded();
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(window->firstResponder(), window.get());
    form->showName.set(true);
    press({"b"});
    EXPECT_EQ(form->name.get(), "a");
    EXPECT_EQ(form->note.get(), "");
}

// The one editing step, on a retained field and on a field element alike: the arrows move the
// insertion point by a character (a decomposed "é", a flag: one), a word, or to an end, Shift
// extends the selection from its anchor, Delete and forward Delete take the selection or one
// character, and typed or committed text replaces the selection.
TEST_F(TextKeyTest, KeysEditAtTheSelection) {
    using Range = TextSelection::Range;
    struct Case {
        const char* what;
        std::string text;
        Range start;
        std::vector<std::string> chords; // "=TEXT": text an input method commits
        std::string after;
        Range selection;
    };
    const std::string cafes = "Cafe\xCC\x81s"; // "é" decomposed: five characters
    const std::string flag = "a\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"
                             "b";
    const Case cases[] = {
        {"Left moves back a character", "Desk", {4, 0}, {"left", "left"}, "Desk", {2, 0}},
        {"typing goes in at the insertion point", "Desk", {2, 0}, {"shift+x"}, "DeXsk", {3, 0}},
        {"Left passes a decomposed é whole",
         cafes,
         {5, 0},
         {"left", "left", "x"},
         "Cafx" + cafes.substr(3),
         {4, 0}},
        {"Right passes a flag whole", flag, {1, 0}, {"right"}, flag, {2, 0}},
        {"Right at the end stays there", "ab", {2, 0}, {"right"}, "ab", {2, 0}},
        {"Left collapses a selection to its start", "Desk", {1, 2}, {"left"}, "Desk", {1, 0}},
        {"Right collapses a selection to its end", "Desk", {1, 2}, {"right"}, "Desk", {3, 0}},
        {"Option-Left goes to the start of the word", "Büro Nord", {7, 0}, {"opt+left"}, "Büro Nord", {5, 0}},
        {"Option-Left passes blanks to the word before",
         "Büro Nord",
         {5, 0},
         {"opt+left"},
         "Büro Nord",
         {0, 0}},
        {"Option-Right goes to the end of the word", "Büro Nord", {0, 0}, {"opt+right"}, "Büro Nord", {4, 0}},
        {"Option-Right passes signs and blanks", "a, b", {1, 0}, {"opt+right"}, "a, b", {4, 0}},
        {"Command-Left goes to the start", "Desk", {2, 0}, {"cmd+left"}, "Desk", {0, 0}},
        {"Command-Right goes to the end", "Desk", {2, 0}, {"cmd+right"}, "Desk", {4, 0}},
        {"Up and Down go to the ends", "Desk", {2, 0}, {"up", "x", "down", "y"}, "xDesky", {6, 0}},
        {"Shift-Left extends from the insertion point",
         "Desk",
         {4, 0},
         {"shift+left", "shift+left"},
         "Desk",
         {2, 2}},
        {"Shift-Left after Shift-Right shrinks back",
         "Desk",
         {1, 0},
         {"shift+right", "shift+right", "shift+left"},
         "Desk",
         {1, 1}},
        {"Shift-Option-Left selects the word before", "ab cd", {5, 0}, {"shift+opt+left"}, "ab cd", {3, 2}},
        {"Shift-Command-Left selects to the start", "Desk", {2, 0}, {"shift+cmd+left"}, "Desk", {0, 2}},
        {"Shift-Down selects to the end", "Desk", {1, 0}, {"shift+down"}, "Desk", {1, 3}},
        {"Delete removes the character before", "Desk", {2, 0}, {"delete"}, "Dsk", {1, 0}},
        {"Delete removes a decomposed é whole", cafes, {4, 0}, {"delete"}, "Cafs", {3, 0}},
        {"Delete removes the selection", "Desk", {1, 2}, {"delete"}, "Dk", {1, 0}},
        {"Delete at the start changes nothing", "Desk", {0, 0}, {"delete"}, "Desk", {0, 0}},
        {"forward Delete removes the character after", "Desk", {1, 0}, {"forwarddelete"}, "Dsk", {1, 0}},
        {"fn-Delete deletes forward", "Desk", {1, 0}, {"fn+delete"}, "Dsk", {1, 0}},
        {"forward Delete removes a flag whole", flag, {1, 0}, {"forwarddelete"}, "ab", {1, 0}},
        {"forward Delete removes the selection", "Desk", {1, 2}, {"forwarddelete"}, "Dk", {1, 0}},
        {"forward Delete at the end changes nothing", "Desk", {4, 0}, {"forwarddelete"}, "Desk", {4, 0}},
        {"typed text replaces the selection", "Desk", {1, 2}, {"x"}, "Dxk", {2, 0}},
        {"committed text replaces the selection", "Desk", {1, 2}, {"=日本"}, "D日本k", {3, 0}},
        {"Command-A selects the whole text", "Desk", {2, 0}, {"cmd+a"}, "Desk", {0, 4}},
    };
    for (const char* which : {"field", "name"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(which) + ": " + c.what);
            select(which, c.text, c.start);
            ASSERT_EQ(selection(which), c.start);
            for (const auto& chord : c.chords) {
                if (chord.starts_with("="))
                    SimInput::shared().insertText(chord.substr(1));
                else
                    press({chord});
            }
            press({});
            EXPECT_EQ(text(which), c.after);
            EXPECT_EQ(selection(which), c.selection);
        }
    }
}

// A click puts the insertion point at the character boundary nearest to it (past the end of the
// text: at its end), a click with Shift held extends the selection there, measured in the font
// the field's text is set in.
TEST_F(TextKeyTest, AClickPutsTheInsertionPointAtTheNearestBoundary) {
    using Range = TextSelection::Range;
    const Font font{};
    // Points from the start of the text: just before and just after the boundary after "De".
    const double two = TextBoundaries::distanceTo("Desk", 2, font);
    struct Click {
        double x; // points from the start of the text; negative: before the field's text
        bool shift;
        Range selection;
    };
    const Click clicks[] = {
        {two - 1, false, {2, 0}}, {two + 1, false, {2, 0}},
        {150, false, {4, 0}},     {TextBoundaries::distanceTo("Desk", 1, font), true, {1, 3}},
        {-2, false, {0, 0}},
    };
    for (const char* which : {"field", "name"}) {
        SCOPED_TRACE(which);
        select(which, "Desk", {4, 0});
        for (const auto& click : clicks) {
            SCOPED_TRACE(click.x);
            SimInput::shared().setModifierFlags(click.shift ? platform::ModifierFlags::shift
                                                            : platform::ModifierFlags{});
            if (std::string(which) == "field") {
                // The field's text starts inside its bezel (y up, the field's middle).
                const auto box = field->textRectForBounds(field->bounds());
                ASSERT_TRUE(UISimulator::clickAt(*field, {box.minX() + click.x, box.midY()}));
            } else {
                const auto* node = dv::ViewDriver(*host).find("name");
                ASSERT_NE(node, nullptr);
                const auto box = dv::FocusScope::textRect(*node);
                // Host space is y down from the host's top; the host's own space is y up.
                ASSERT_TRUE(
                    UISimulator::clickAt(*host, {box.minX() + click.x, host->frame().height() - box.midY()}));
            }
            SimInput::shared().setModifierFlags({});
            press({});
            EXPECT_EQ(selection(which), click.selection);
            EXPECT_EQ(text(which), "Desk");
        }
    }
}

// The field that edits in the key window shows its insertion point in the picture; once it stops
// editing, nothing shows there.
TEST_F(TextKeyTest, TheFieldThatEditsShowsItsInsertionPoint) {
    const Font font{};
    for (const char* which : {"field", "name"}) {
        SCOPED_TRACE(which);
        select(which, "Desk", {2, 0});
        // Above the lower-case letters on either side, near the top of the insertion point's line.
        View* view = field.get();
        Point at{field->textPositionOf(2) + 0.5, field->bounds().midY() + 6};
        if (std::string(which) == "name") {
            const auto box = dv::FocusScope::textRect(*dv::ViewDriver(*host).find("name"));
            view = host.get();
            at = {box.minX() + TextBoundaries::distanceTo("Desk", 2, font) + 0.5,
                  host->frame().height() - box.midY() + 6};
        }
        const auto inWindow = view->convertPointToWindow(at);
        const CGPoint global{inWindow.x + window->frame().origin.x, inWindow.y + window->frame().origin.y};
        const auto shown = ScreenCapture::capture().pixelAt(global);
        ASSERT_TRUE(shown);
        EXPECT_LT(shown->red, 128) << shown->description();
        window->makeFirstResponder(nullptr);
        EXPECT_EQ(ScreenCapture::capture().pixelAt(global),
                  ScreenPicture::Pixel::of(Color::textBackgroundColor()));
    }
}

} // namespace
