// An alert takes its keys and stays on its display: a text field alone below its texts has the
// keys as the alert shows, its text selected; a text too long for the display scrolls inside the
// alert, whose buttons stay where the pointer reaches them.

#include "UiTestFixture.hpp"

#include "platform/input/KeyCode.hpp"
#include "platform/input/NSEvent.hpp"
#include "platform/ui/Alert.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/TextMetrics.hpp"

#include <functional>
#include <string>

using namespace platform::ui;
using platform::EventType;
using platform::NSEvent;

namespace {

/// The laptop's visible frame (global points, y up).
const Rect kVisible{0, 0, 1440, 875};

/// `count` lines "FAIL: check N", as the self-test reports its failures.
std::string failureLines(int count) {
    std::string text = "Passed: 1\nFailed: " + std::to_string(count);
    for (int i = 1; i <= count; ++i)
        text += "\nFAIL: check " + std::to_string(i);
    return text;
}

/// Words and CJK characters, about `bytes` bytes of them.
std::string longText(std::size_t bytes) {
    const std::string words[] = {"window ", "desk ", "snapshot ", "\u4e2d\u6587\u5b57 ", "b\u00fcro "};
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i)
        text += words[i % 5];
    return text;
}

/// The middle of `view` in global points.
platform::CGPoint middleOf(const View& view) {
    const Point inWindow = view.convertPointToWindow({view.frame().width() / 2, view.frame().height() / 2});
    const Rect panel = view.window()->frame();
    return {panel.origin.x + inWindow.x, panel.origin.y + inWindow.y};
}

/// `count` CJK characters, each a different one.
std::string cjk(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const unsigned c = 0x4E00 + static_cast<unsigned>(i % 20000);
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

void press(const std::string& characters, std::uint16_t code = 0) {
    Application::shared().sendEvent(
        NSEvent::keyEvent(EventType::keyDown, {}, {}, 0, 0, characters, characters, false, code));
}

void click(const View& view) {
    for (auto type : {EventType::leftMouseDown, EventType::leftMouseUp})
        Application::shared().sendEvent(NSEvent::mouseEvent(type, middleOf(view), {}, 0, 0, 1));
}

void wheel(const View& view, double deltaY) {
    auto event = NSEvent::mouseEvent(EventType::scrollWheel, middleOf(view), {}, 0, 0, 0);
    event.scrollingDeltaY = deltaY;
    Application::shared().sendEvent(event);
}

class AlertOnItsDisplayTest : public UiTest {
protected:
    /// Shows a "Rename" alert (buttons "Rename" and "Cancel") with a 300 x 24 field holding
    /// "Desk"; `act` runs while it waits, as a person would answer it. Returns the response.
    long rename(const std::shared_ptr<TextField>& field, const std::function<void(Alert&)>& act) {
        Application::shared().run(); // the windows reach the window server, which hit-tests clicks
        UISimulator::setAlertResponder([&act](const Alert& shown) {
            act(const_cast<Alert&>(shown));
            return AlertResponse::answered();
        });
        auto alert = std::make_shared<Alert>();
        alert->messageText = "Rename Snapshot";
        alert->informativeText = "Enter a new name:";
        alert->addButton("Rename");
        alert->addButton("Cancel");
        field->setFrame({0, 0, 300, 24});
        alert->accessoryView = field;
        return alert->runModal();
    }
};

// The field has the keys as the alert shows, its text selected: the first key typed replaces it;
// a click in it first puts the insertion point at its end.
TEST_F(AlertOnItsDisplayTest, ATextFieldAloneBelowTheTextsTakesTheKeysWithItsTextSelected) {
    struct Case {
        const char* name;
        std::function<void(Alert&, TextField&)> act;
        long response;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"typed at once, then Return",
         [](Alert&, TextField&) {
             for (const char* key : {"B", "\u00fc", "r", "o"})
                 press(key);
             press("\r", platform::keyCode::returnKey);
         },
         ModalResponse::alertFirstButtonReturn, "B\u00fcro"},
        {"Delete clears the selected text, Escape then answers",
         [](Alert&, TextField&) {
             press("\x7f", platform::keyCode::deleteKey);
             press("\x1b", platform::keyCode::escape);
         },
         ModalResponse::alertSecondButtonReturn, ""},
        {"a click in the field, then typed",
         [](Alert&, TextField& field) {
             click(field);
             press("2");
             press("\r", platform::keyCode::returnKey);
         },
         ModalResponse::alertFirstButtonReturn, "Desk2"},
        {"Escape", [](Alert&, TextField&) { press("\x1b", platform::keyCode::escape); },
         ModalResponse::alertSecondButtonReturn, "Desk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        auto field = TextField::textFieldWithString("Desk");
        bool keyed = false;
        const long response = rename(field, [&](Alert& alert) {
            keyed = alert.panel()->isKeyWindow() && alert.panel()->firstResponder() == field.get();
            c.act(alert, *field);
        });
        EXPECT_TRUE(keyed);
        EXPECT_EQ(response, c.response);
        EXPECT_EQ(field->stringValue(), c.text);
    }
}

// A text too long for the display scrolls in a view of its own inside the alert, which stays
// inside the visible frame of its display with its buttons; the wheel over the text scrolls it.
// A message too long for the display shows as many lines as fit.
TEST_F(AlertOnItsDisplayTest, AnAlertIsNeverTallerThanItsDisplaysVisibleFrame) {
    struct Case {
        const char* name;
        std::string message;
        std::string informative;
        bool scrolls;
    };
    const std::vector<Case> cases = {
        {"a short text", "Rename Snapshot", "Enter a new name:", false},
        {"the self-test's report of 3000 failures", "Diagnostics Completed with Failures", failureLines(3000),
         true},
        {"a name of 20 000 CJK characters", "Rename Snapshot",
         "Enter a new name for the snapshot '" + cjk(20000) + "':", true},
        {"1 MB of words", "Rename Snapshot", longText(1 << 20), true},
        {"a message of 1 MB", longText(1 << 20), "Enter a new name:", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetSharedInstances();
        auto alert = std::make_shared<Alert>();
        alert->messageText = c.message;
        alert->informativeText = c.informative;
        alert->addButton("OK");
        alert->addButton("Cancel");
        const std::uint64_t measuredBefore = TextMetrics::measuredCharacters();
        std::optional<Rect> frame;
        double offsetAfterWheel = -1;
        UISimulator::setAlertResponder([&](const Alert& shown) {
            auto& panel = *shown.panel();
            panel.contentView()->layoutSubtreeIfNeeded();
            frame = panel.frame();
            if (auto* scroll =
                    dynamic_cast<ScrollView*>(panel.contentView()->findByIdentifier("alert.text"))) {
                wheel(*scroll, -120); // 120 points towards the text's end
                offsetAfterWheel = scroll->offset();
            }
            // The buttons answer where they show.
            click(*shown.buttons()[1]);
            return AlertResponse::answered();
        });
        EXPECT_EQ(alert->runModal(), ModalResponse::alertSecondButtonReturn);
        ASSERT_TRUE(frame);
        EXPECT_TRUE(kVisible.contains(*frame)) << frame->description();
        auto* scroll =
            dynamic_cast<ScrollView*>(alert->panel()->contentView()->findByIdentifier("alert.text"));
        EXPECT_EQ(scroll != nullptr, c.scrolls);
        if (scroll) {
            // The scroll view holds the whole text, as high as all its lines.
            const auto* text = dynamic_cast<const TextField*>(scroll->documentView().get());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->stringValue(), c.informative);
            EXPECT_GT(text->frame().height(), frame->height());
            EXPECT_EQ(offsetAfterWheel, 120);
        }
        // The texts are wrapped a few times, not once per line.
        const std::uint64_t characters = c.message.size() + c.informative.size();
        EXPECT_LT(TextMetrics::measuredCharacters() - measuredBefore, 4 * characters + 1000);
    }
}

// A sheet reaches no lower than the bottom of its parent's display's visible frame.
TEST_F(AlertOnItsDisplayTest, ASheetWithALongTextEndsAboveTheBottomOfTheVisibleFrame) {
    auto parent = std::make_shared<Window>(Rect{100, 200, 600, 400}, StyleMask::titled);
    parent->makeKeyAndOrderFront();
    auto alert = std::make_shared<Alert>();
    alert->messageText = "Reserved";
    alert->informativeText = failureLines(500);
    alert->addButton("OK");
    UISimulator::scriptAlertResponse(AlertResponse::press(0));
    alert->beginSheetModal(*parent, [](long code) { Application::shared().stopModal(code); });
    const Rect sheet = alert->panel()->frame();
    EXPECT_EQ(sheet.maxY(), parent->contentRectForFrameRect(parent->frame()).maxY());
    EXPECT_GE(sheet.minY(), kVisible.minY());
    EXPECT_EQ(Application::shared().runModal(*parent), ModalResponse::alertFirstButtonReturn);
}

} // namespace
